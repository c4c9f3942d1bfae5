#pragma once
// PedigreeCoverageView: the seven boxes of a person's pedigree (the person, the parents, the four
// grandparents), coloured by the family lines that the person's tests cover: blue for the Y line of the
// father's father, pink for the mt line of the mother's mother, a green frame where autosomal DNA reaches.
// One painted widget; the labels follow the language.

#include "engine/genealogy/PersonCoverage.h"

#include <QWidget>

namespace sorvid {

class PedigreeCoverageView : public QWidget {
    Q_OBJECT

public:
    explicit PedigreeCoverageView(QWidget* parent = nullptr);

    void setCoverage(const PersonCoverage& coverage, PersonSex sex);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The label of a box in the current language.
    static QString boxLabel(PersonCoverage::Box box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PersonCoverage m_coverage;
    PersonSex m_sex = PersonSex::unknown;
};

} // namespace sorvid
