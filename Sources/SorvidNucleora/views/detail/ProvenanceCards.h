#pragma once
// Where a file comes from and where it lies. ProvenanceCard names the creator as far as the detector
// found out, how sure it is, the evidence, the related files of the same kit or sample (as links that
// select them) and a duplicate warning. FileLocationCard shows that the file is local, its path, size
// and date, the checksum line and a way to show it in the file manager. Both read the scan's summary
// only, so they are complete before the file is loaded.

#include "engine/foundation/DataFolderModel.h"

#include <QDateTime>
#include <QWidget>

#include <vector>

class QPushButton;

namespace sorvid {

class DNAFileAnalyzer;

class ProvenanceCard : public QWidget {
    Q_OBJECT
public:
    ProvenanceCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

private:
    QWidget* creatorGrid(const DNAFileSummary& file) const;
    QWidget* evidence(const FileProvenance& provenance) const;
    QWidget* relatedFiles(const DNAFileSummary& file, DNAFileAnalyzer& analyzer) const;
};

/// The confidence of a provenance as a capsule in its colour, with the help text as tool tip.
QWidget* confidenceBadge(FileProvenance::Confidence confidence);

class FileLocationCard : public QWidget {
    Q_OBJECT
public:
    /// checksum: the checksum line, placed as it is.
    FileLocationCard(const DNAFileSummary& file, QWidget* checksum, QWidget* parent = nullptr);

    /// When the file was last changed, in local time: the numeric date and the short time of the language
    /// given by its code ("de").
    static QString modifiedText(const QDateTime& moment, const QString& languageCode);
};

} // namespace sorvid
