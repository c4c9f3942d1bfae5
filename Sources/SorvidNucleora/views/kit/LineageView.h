#pragma once
// A path of tree nodes, root first, drawn as a wrapped row of chips joined by small arrows. The Y and
// mtDNA result views and the second-opinion panels show their lineages with it. Equal names on a path
// are allowed: a step is identified by its position, not by its name.

#include <QStringList>
#include <QWidget>

namespace sorvid::kit {

class FlowLayout;

class LineageView : public QWidget {
    Q_OBJECT
public:
    /// highlightLast draws the last step in the accent colour, every other step in the secondary one.
    explicit LineageView(const QStringList& steps, bool highlightLast = true, QWidget* parent = nullptr);

    void setSteps(const QStringList& steps);
    const QStringList& steps() const { return m_steps; }
    bool highlightsLast() const { return m_highlightLast; }

private:
    void rebuild();

    QStringList m_steps;
    bool m_highlightLast;
    FlowLayout* m_flow;
};

} // namespace sorvid::kit
