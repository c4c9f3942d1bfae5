#pragma once
// The reference-data window: the one place where the user downloads, imports and removes the public
// reference files. From top to bottom: what is built in, the YFull Y tree, the two lift-over chains, the
// GRCh37 genetic map, the YBrowse Y-SNP positions, then the packages of the catalogue.
//
// The window holds no reference data and no state of its own beyond its open file chooser: every card
// shows a shared status object and forwards clicks to it, so a download that runs while the window is
// closed keeps going, and a reopened window shows its progress or its result. Every download and import
// runs off the main thread in its status object. OK (Return) closes the window.

#include "engine/coordinates/GenomeBuild.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>

class QFileDialog;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

class MoreReferenceDataCards;
class Settings;
class ReferenceFileRow;
class YTreeControls;

class ReferenceDataView : public QWidget {
    Q_OBJECT
public:
    /// settings holds the medical consent flags that decide whether the medical packages are offered.
    explicit ReferenceDataView(Settings& settings, QWidget* parent = nullptr);

    /// The direction of a build's chain as its row names it: "GRCh37 (hg19) → GRCh38 (hg38)".
    static QString chainDirection(GenomeBuild build);

    QPushButton* okButton() const { return m_ok; }
    ReferenceFileRow* chainRow(GenomeBuild build) const { return m_chains.at(build); }
    kit::Label* chainError() const { return m_chainError; }
    ReferenceFileRow* geneticMapRow() const { return m_map; }
    ReferenceFileRow* ySNPRow() const { return m_ySNPs; }
    kit::Label* ySNPError() const { return m_ySNPError; }
    MoreReferenceDataCards* moreCards() const { return m_more; }
    /// The open file chooser of a chain, the genetic map or the Y-SNP positions, while it is shown.
    QFileDialog* importer() const;

private:
    QWidget* builtInCard();
    QWidget* yTreeCard();
    QWidget* liftOverCard();
    QWidget* geneticMapCard();
    QWidget* ySNPCard();
    void refreshChains();
    void refreshGeneticMap();
    void refreshYSNPs();
    /// Opens one file chooser; chosen runs with the chosen file, a cancelled chooser does nothing.
    void chooseFile(const QStringList& nameFilters, std::function<void(const std::filesystem::path&)> chosen);

    QPushButton* m_ok;
    YTreeControls* m_yTree = nullptr;
    std::map<GenomeBuild, ReferenceFileRow*> m_chains;
    kit::Label* m_chainError = nullptr;
    ReferenceFileRow* m_map = nullptr;
    kit::Label* m_mapError = nullptr;
    ReferenceFileRow* m_ySNPs = nullptr;
    kit::Label* m_ySNPError = nullptr;
    MoreReferenceDataCards* m_more = nullptr;
    QPointer<QFileDialog> m_importer;
};

} // namespace sorvid
