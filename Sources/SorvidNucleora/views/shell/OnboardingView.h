#pragma once
// The first-run tour: six pages that introduce the application, with a step indicator, Back, Next (Return)
// and Skip. Finishing or skipping stores "sorvid_onboarding_done" as true and closes the window; closing
// the window otherwise leaves the flag as it was, so the tour comes again at the next start. Every
// opening starts on the first page. The texts wrap, so the window can be made as small as its minimum.

#include <QString>
#include <QWidget>

#include <array>
#include <string_view>

class QLabel;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

inline const QString onboardingDoneKey = QStringLiteral("sorvid_onboarding_done");

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    struct Page {
        std::string_view icon; ///< shown on every page but the first, which shows the logo
        std::string_view titleKey;
        std::string_view textKey;
    };
    static constexpr std::array<Page, 6> pages{{{"hand.wave.fill", "tour.1.title", "tour.1.text"},
                                                {"folder.fill.badge.person.crop", "tour.2.title", "tour.2.text"},
                                                {"doc.text.magnifyingglass", "tour.3.title", "tour.3.text"},
                                                {"graduationcap.fill", "tour.4.title", "tour.4.text"},
                                                {"arrow.left.arrow.right.circle.fill", "tour.5.title", "tour.5.text"},
                                                {"lock.shield.fill", "tour.6.title", "tour.6.text"}}};

    explicit OnboardingView(QWidget* parent = nullptr);

    int step() const { return m_step; }
    QString title() const;
    kit::Label* bodyLabel() const { return m_text; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* forwardButton() const { return m_forward; }

private:
    void showStep();
    void finish();

    int m_step = 0;
    QWidget* m_indicator;
    QLabel* m_picture;
    kit::Label* m_title;
    kit::Label* m_text;
    QPushButton* m_skip;
    QPushButton* m_back;
    QPushButton* m_forward;
};

} // namespace sorvid
