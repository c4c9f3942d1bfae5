#pragma once
// TreeCheckCard: the card of the persons window that holds the family tree against the DNA. For every
// pair of linked people it shows the tree relationship, the expected shared centiMorgans and what their
// autosomal files really share, rated against the expectation. The check runs off the main thread, each
// person's file read once; shown only while a tree is loaded.
//
// The rows belong to the tree and the links they were measured with: a replaced tree or a changed link
// clears them (and drops a check still running), so no verdict ever stands beside a tree it was not
// made for.

#include "engine/genealogy/TreeCheck.h"
#include "platform/tasks/LatestTask.h"

#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QProgressBar;
class QPushButton;

namespace sorvid {

class DNAFileAnalyzer;
class GedcomModel;
class PersonProfileStore;

namespace kit {
class CardBox;
class Label;
} // namespace kit

class TreeCheckCard : public QWidget {
    Q_OBJECT

public:
    /// owners gives the persons window's list of owners, in its order, whenever the card needs it.
    TreeCheckCard(DNAFileAnalyzer& analyzer, std::function<QStringList()> owners, GedcomModel& model,
                  PersonProfileStore& profiles, QWidget* parent = nullptr);

    /// Replaces the comparison's chains and maps (tests); by default those of the installed stores.
    void setProviders(ComparisonEngine::ChainProvider chains, ComparisonEngine::MapProvider maps);
    /// Replaces the reader of the people's files (tests); by default the comparison's genotype loader.
    void setLoader(TreeCheck::Loader loader) { m_loader = std::move(loader); }

    QPushButton* runButton() const { return m_run; }
    bool running() const { return m_task.running(); }
    const std::vector<TreeCheck::Row>& rows() const { return m_rows; }
    /// The texts of the grid, row by row: pair, relationship, expected and measured.
    QList<QStringList> cellTexts() const;
    /// The tool tip of each row's measured cell; empty for "—".
    QStringList verdictTips() const;
    QString hintText() const;

    /// The linked people of the owners list, from the stored profiles.
    std::vector<TreeCheck::LinkedPerson> linked() const;

    void run();

private:
    void refresh();
    void refreshRows();
    void linksMayHaveChanged();

    DNAFileAnalyzer& m_analyzer;
    std::function<QStringList()> m_owners;
    GedcomModel& m_model;
    PersonProfileStore& m_profiles;
    ComparisonEngine::ChainProvider m_chains;
    ComparisonEngine::MapProvider m_maps;
    TreeCheck::Loader m_loader = TreeCheck::fileLoader();
    LatestTask<std::vector<TreeCheck::Row>> m_task;
    std::vector<TreeCheck::Row> m_rows;
    /// What the rows (or the running check) were made for.
    std::shared_ptr<const GedcomTree> m_checkedTree;
    std::vector<std::pair<QString, QString>> m_checkedLinks;
    kit::CardBox* m_card;
    kit::Label* m_explain;
    kit::Label* m_hint;
    QPushButton* m_run;
    QProgressBar* m_busy;
    QWidget* m_grid;
    QWidget* m_runRow;
};

} // namespace sorvid
