#pragma once
// Small trees for the Y tests: the 95 backbone branches with their parents and the SNP each is named after
// (or a defining one for the branches whose name is a letter), and tiny YFull documents.

#include "engine/haplogroups/YTree.h"

#include <QString>
#include <QStringList>

namespace sorvid::test {

inline QString backboneFixtureText()
{
    // name, parent name, one SNP; parents before children, as the backbone lists them.
    static const char* const rows[][3] = {
        {"A0", "", "L1085"},
        {"A1a", "", "M31"},
        {"A1b", "", "P108"},
        {"BT", "A1b", "M42"},
        {"CT", "BT", "M168"},
        {"DE", "CT", "M145"},
        {"CF", "CT", "P143"},
        {"E", "DE", "M96"},
        {"C", "CF", "M130"},
        {"F", "CF", "M89"},
        {"D-M174", "DE", "M174"},
        {"C-M217", "C", "M217"},
        {"G", "F", "M201"},
        {"HIJK", "F", "M578"},
        {"C-M8", "C", "M8"},
        {"G-P287", "G", "P287"},
        {"IJ", "HIJK", "M429"},
        {"K", "HIJK", "M9"},
        {"E-M215", "E", "M215"},
        {"G-P15", "G-P287", "P15"},
        {"H-M69", "HIJK", "M69"},
        {"I", "IJ", "M170"},
        {"J", "IJ", "M304"},
        {"LT", "K", "P326"},
        {"K2", "K", "M526"},
        {"E-M2", "E", "M2"},
        {"E-M35", "E-M215", "M35"},
        {"I1", "I", "M253"},
        {"I2", "I", "M438"},
        {"J1", "J", "M267"},
        {"J2", "J", "M172"},
        {"L", "LT", "M20"},
        {"T", "LT", "M184"},
        {"G-L30", "G-P15", "L30"},
        {"J-M102", "J2", "M102"},
        {"J-M410", "J2", "M410"},
        {"E-M78", "E-M35", "M78"},
        {"T-M70", "T", "M70"},
        {"NO", "K2", "M214"},
        {"G-M406", "G-L30", "M406"},
        {"J-L26", "J-M410", "L26"},
        {"N", "NO", "M231"},
        {"E-V22", "E-M78", "V22"},
        {"E-M123", "E-M35", "M123"},
        {"G-P303", "G-L30", "P303"},
        {"I-M223", "I2", "M223"},
        {"I-M423", "I2", "M423"},
        {"O-M122", "NO", "M122"},
        {"J-L136", "J1", "L136"},
        {"O-M119", "NO", "M119"},
        {"E-V13", "E-M78", "V13"},
        {"J-P58", "J-L136", "P58"},
        {"J-M241", "J-M102", "M241"},
        {"Q", "K2", "M242"},
        {"R", "K2", "M207"},
        {"N-TAT", "N", "Tat"},
        {"I-L621", "I-M423", "L621"},
        {"J-M67", "J-L26", "M67"},
        {"R1", "R", "M173"},
        {"R2", "R", "M479"},
        {"J-Z1853", "J-P58", "Z1853"},
        {"J-M319", "J-L26", "M319"},
        {"R1a", "R1", "M420"},
        {"R1b", "R1", "M343"},
        {"G-U1", "G-P303", "U1"},
        {"Q-L54", "Q", "L54"},
        {"I-CTS10228", "I-L621", "CTS10228"},
        {"J-Z2324", "J-Z1853", "Z2324"},
        {"J-M92", "J-M67", "M92"},
        {"R-M198", "R1a", "M198"},
        {"Q-M3", "Q-L54", "M3"},
        {"R-M417", "R-M198", "M417"},
        {"R-V88", "R1b", "V88"},
        {"R-M269", "R1b", "M269"},
        {"R-Z93", "R-M417", "Z93"},
        {"R-L23", "R-M269", "L23"},
        {"J-Z640", "J-Z2324", "Z640"},
        {"J-FGC11", "J-Z2324", "FGC11"},
        {"R-Z94", "R-Z93", "Z94"},
        {"R-Z282", "R-M417", "Z282"},
        {"R-L51", "R-L23", "L51"},
        {"R-Z2103", "R-L23", "Z2103"},
        {"R-Y3", "R-Z94", "Y3"},
        {"R-Z280", "R-Z282", "Z280"},
        {"R-L52", "R-L51", "L52"},
        {"R-M458", "R-Z282", "M458"},
        {"R-Z284", "R-Z282", "Z284"},
        {"R-L657", "R-Y3", "L657"},
        {"R-P312", "R-L52", "P312"},
        {"R-U106", "R-L52", "U106"},
        {"R-U152", "R-P312", "U152"},
        {"R-DF27", "R-P312", "DF27"},
        {"R-L2", "R-U152", "L2"},
        {"R-L21", "R-P312", "L21 M529 S145 L459"},
        {"R-M222", "R-L21", "M222"},
    };
    QStringList names;
    QString text;
    for (const auto& row : rows) {
        const QString parent = QString::fromLatin1(row[1]);
        const qsizetype parentIndex = parent.isEmpty() ? -1 : names.indexOf(parent);
        names.append(QString::fromLatin1(row[0]));
        text += names.back() + QLatin1Char('\t') + QString::number(parentIndex) + QLatin1Char('\t')
              + QString::fromLatin1(row[2]) + QLatin1Char('\n');
    }
    return text;
}

inline const YTree& backboneFixture()
{
    static const YTree tree = YTree::fromBackboneText(backboneFixtureText(), QStringLiteral("backbone"));
    return tree;
}

/// A YFull document: the given root members plus a chain of filler children, so that it has nodes nodes.
inline QByteArray yfullDocument(const QString& rootMembers, int nodes)
{
    QString children;
    for (int i = 1; i < nodes; ++i)
        children += QStringLiteral("{\"id\":\"N%1\",\"snps\":\"S%1\"}").arg(i)
                  + (i + 1 < nodes ? QStringLiteral(",") : QString());
    QString root = QStringLiteral("{") + rootMembers;
    if (!rootMembers.isEmpty())
        root += QLatin1Char(',');
    root += QStringLiteral("\"children\":[") + children + QStringLiteral("]}");
    return root.toUtf8();
}

} // namespace sorvid::test
