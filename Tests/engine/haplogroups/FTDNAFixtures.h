#pragma once
// Small FamilyTreeDNA haplotree documents and compact texts for the tests. A tree needs 101 branches to be
// taken, so each fixture carries a filler: a chain of plain branches under a root of its own whose id is
// larger than any a test uses, so that the filler is written after the test's own branches.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sorvid::test {

/// The first id of the filler chain.
inline constexpr int ftdnaFillerId = 900000;

/// A public haplotree document: nodes (JSON texts of node objects) first, then a chain of filler nodes,
/// the first a root, each later one a child of the one before.
inline QByteArray ftdnaDocument(const QStringList& nodes, int filler = 101)
{
    QStringList members;
    int key = 0;
    for (const QString& node : nodes)
        members.append(QStringLiteral("\"k%1\":%2").arg(key++).arg(node));
    for (int i = 0; i < filler; ++i) {
        const int id = ftdnaFillerId + i;
        const QString parent = i == 0 ? QString() : QStringLiteral(",\"parentId\":%1").arg(id - 1);
        members.append(QStringLiteral("\"k%1\":{\"haplogroupId\":%2%3,\"name\":\"F%4\",\"kitsCount\":1,"
                                      "\"variants\":[{\"variant\":\"FV%4\",\"position\":%4,\"derived\":\"A\"}]}")
                           .arg(key++)
                           .arg(id)
                           .arg(parent)
                           .arg(i));
    }
    return QStringLiteral("{\"allNodes\":{%1},\"roots\":[]}").arg(members.join(QLatin1Char(','))).toUtf8();
}

/// A node object: id, optional parent (0 for none), name and further members as JSON text.
inline QString ftdnaNode(int id, int parent, const QString& name, const QString& more = {})
{
    QString node = QStringLiteral("{\"haplogroupId\":%1,\"name\":\"%2\"").arg(QString::number(id), name);
    if (parent != 0)
        node += QStringLiteral(",\"parentId\":%1").arg(parent);
    if (!more.isEmpty())
        node += QLatin1Char(',') + more;
    return node + QLatin1Char('}');
}

/// Compact lines of a chain of filler branches: the first a root, each later one under the line before;
/// firstLine is the line index of the first.
inline QString ftdnaFillerLines(int count, int firstLine)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("F%1\t%2\t1\tFV%1\t\t").arg(i).arg(i == 0 ? -1 : firstLine + i - 1));
    return lines.join(QLatin1Char('\n'));
}

} // namespace sorvid::test
