#pragma once
// The three mitochondrial texts that the engine embeds, made from the published files:
// - rCRS: the 16,569 bases of the reference, upper case, on one line without header or line break;
// - tree: one line per branch in document order (line index = node index, the document's root first):
//   name TAB parent line index (-1 for the root) TAB the polymorphisms of the edge from the parent,
//   separated by single spaces; lines joined by LF, none after the last;
// - weights: one line per polymorphism: the polymorphism TAB its weight as the file writes it (columns
//   1 and 2 of the published table, in its order); lines joined by LF.
// Each throws ConversionError on input that would not give exactly that.

#include <QByteArray>

namespace sorvid::embed {

constexpr int rcrsLength = 16569;

QByteArray rcrsText(const QByteArray& fasta);
QByteArray treeText(const QByteArray& xml);
QByteArray weightText(const QByteArray& table);

} // namespace sorvid::embed
