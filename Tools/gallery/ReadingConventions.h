#pragma once
// The gallery's check of a page's conventions of writing: in a German, French or Dutch window, what a
// person reads writes decimals with the language's comma and dates with the language's names. It walks
// the texts of the visible widgets below a window and the names, descriptions and values of its
// accessible tree, and names every figure with a decimal point ("213.9", "99.3 %") and every English name
// of a day or a month ("Tuesday", "December").
//
// Texts that programs and people read in one fixed form pass: a figure glued to letters or to a colon
// ("v5.2", "GRCh37.p13", "chr1:10.5"), a name of three or more dotted parts ("1.4.2", a file's
// "2.1.vcf.gz"), one followed by a file's extension ("2.1.pdf"), and the version after a name: after a
// word with a hyphen (a program as a file's header names it, "sorvid-sample 1.0") or after "Project" or
// "Version" ("Shared cM Project 4.0"). In German and Dutch a point groups thousands ("74.026",
// "1.549,2"), so a figure of groups of three passes there. The German names of April, August, September
// and November are the English ones.

#include <QString>
#include <QStringList>

class QWidget;

namespace sorvid::gallery {

/// The faults in one text, in the conventions of languageCode ("de", "fr", "nl"); none for "en".
QStringList foreignConventionsIn(const QString& text, const QString& languageCode);

/// One line for each text below window with such a fault, in the order of the widget tree and then of
/// the accessible tree; each text once. Hidden widgets are not looked at.
QStringList foreignConventions(QWidget* window, const QString& languageCode);

} // namespace sorvid::gallery
