#pragma once
// Small annotation tables in the layout of the published AADR ".anno" file: its long descriptive header
// texts, columns in its order with a few unrelated ones between them, one row per individual.

#include <QString>
#include <QStringList>

namespace sorvid::test {

struct AnnotationRow {
    QString id;
    QString individual;
    QString publication;
    QString date;
    QString fullDate;
    QString group;
    QString locality;
    QString country;
    QString latitude;
    QString longitude;
    QString yTerminal;
    QString yManual;
    QString mt;
    QString assessment = QStringLiteral("PASS");
};

inline QStringList annotationHeaderCells()
{
    return {
        QStringLiteral("Genetic ID"),
        QStringLiteral("Individual ID"),
        QStringLiteral("Skeletal code"),
        QStringLiteral("Publication abbreviation"),
        QStringLiteral("Method for Determining Date; unless otherwise specified, calibrations use 95.4% "
                       "intervals from OxCal v4.4.2"),
        QStringLiteral("Date mean in BP in years before 1950 CE [OxCal mu for a direct radiocarbon date, and "
                       "average of range for a contextual date]"),
        QStringLiteral("Full Date One of two formats. (Format 1) 95.4% CI calibrated radiocarbon age "
                       "(Conventional Radiocarbon Age BP, Lab number) e.g. 2624-2350 calBCE (3990±40 BP, "
                       "Ua-35016). (Format 2) Archaeological context range, e.g. 2500-1700 BCE"),
        QStringLiteral("Group ID"),
        QStringLiteral("Locality"),
        QStringLiteral("Political Entity"),
        QStringLiteral("Lat."),
        QStringLiteral("Long."),
        QStringLiteral("Molecular Sex"),
        QStringLiteral("Y haplogroup in terminal mutation notation automatically called based on Yfull with "
                       "the software described in Lazaridis et al. Science 2022"),
        QStringLiteral("Y haplogroup manually called (ISOGG v15.73 notation)"),
        QStringLiteral("mtDNA coverage (merged data)"),
        QStringLiteral("mtDNA haplogroup if >2x or published"),
        QStringLiteral("ASSESSMENT"),
        QStringLiteral("ASSESSMENT WARNINGS (Xcontam interval is listed if lower bound is >0.005)"),
    };
}

inline QString annotationRowText(const AnnotationRow& r)
{
    return QStringList{r.id,
                       r.individual,
                       QStringLiteral(".."),
                       r.publication,
                       QStringLiteral("Context"),
                       r.date,
                       r.fullDate,
                       r.group,
                       r.locality,
                       r.country,
                       r.latitude,
                       r.longitude,
                       QStringLiteral("M"),
                       r.yTerminal,
                       r.yManual,
                       QStringLiteral("12.5"),
                       r.mt,
                       r.assessment,
                       QStringLiteral("..")}
        .join(QLatin1Char('\t'));
}

inline QString annotationTable(const std::vector<AnnotationRow>& rows)
{
    QString text = annotationHeaderCells().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const AnnotationRow& row : rows)
        text += annotationRowText(row) + QLatin1Char('\n');
    return text;
}

/// count distinct individuals, each with a Y and an mt haplogroup, named prefix + number.
inline std::vector<AnnotationRow> numberedRows(int count, const QString& prefix = QStringLiteral("I"))
{
    std::vector<AnnotationRow> rows;
    for (int i = 1; i <= count; ++i) {
        const QString id = prefix + QString::number(i);
        rows.push_back({.id = id + QStringLiteral(".AG"),
                        .individual = id,
                        .publication = QStringLiteral("InventedStudy2024"),
                        .date = QString::number(1000 + i),
                        .group = QStringLiteral("Group_%1").arg(i % 7),
                        .locality = QStringLiteral("Site %1").arg(i),
                        .country = QStringLiteral("Land"),
                        .latitude = QStringLiteral("48.5"),
                        .longitude = QStringLiteral("9.25"),
                        .yTerminal = QStringLiteral("R1b1a1b-Z2103"),
                        .mt = QStringLiteral("H1a1")});
    }
    return rows;
}

} // namespace sorvid::test
