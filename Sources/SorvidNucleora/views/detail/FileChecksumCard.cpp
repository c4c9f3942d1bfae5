#include "views/detail/FileChecksumCard.h"

#include "engine/content/Localization.h"
#include "engine/foundation/FileChecksum.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace sorvid {

namespace {
constexpr int progressSteps = 1000;
}

FileChecksumCard::FileChecksumCard(const DNAFileSummary& file, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
{
    using namespace kit;
    m_text = (new Label({}, TextStyle::caption))->monospaced()->selectable()->elide(Qt::ElideMiddle);
    m_copy = new QToolButton;
    m_copy->setAutoRaise(true);
    connect(m_copy, &QToolButton::clicked, this, [this] {
        if (!m_checksum)
            return;
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(*m_checksum);
    });
    m_done = row({grow(m_text), m_copy}, 10);

    m_bar = new QProgressBar;
    m_bar->setFixedWidth(160);
    m_bar->setRange(0, progressSteps);
    m_bar->setTextVisible(false);
    m_busy = row({m_bar, translated("hashing", TextStyle::caption)->secondary(), stretch()}, 10);

    m_compute = new QPushButton;
    connect(m_compute, &QPushButton::clicked, this, &FileChecksumCard::calculateChecksum);

    // The spacer only takes the room while the button stands alone; the checksum gets all of it.
    auto* layout = hbox({grow(m_done), grow(m_busy), m_compute, stretch(0)}, 10);
    setLayout(layout);
    onLanguageChanged(this, [this] {
        setLiteralText(m_compute, t("computeChecksum"));
        setPlainToolTip(m_copy, t("copyRawLine"));
        m_copy->setAccessibleName(t("copyRawLine"));
    });
    connect(&Theme::current(), &Theme::changed, this,
            [this] { m_copy->setIcon(kit::icon(QStringLiteral("doc.on.doc"))); });
    m_copy->setIcon(kit::icon(QStringLiteral("doc.on.doc")));
    setFile(file);
}

void FileChecksumCard::setFile(const DNAFileSummary& file)
{
    m_task.cancel();
    m_file = file;
    m_checksum.reset();
    m_hashing = false;
    m_progress = 0.0;
    if (m_file.size <= automaticLimit)
        calculateChecksum();
    else
        refresh();
}

void FileChecksumCard::calculateChecksum()
{
    const std::filesystem::path url = m_file.url;
    const std::int64_t total = std::max<std::int64_t>(m_file.size, 1);
    m_hashing = true;
    m_progress = 0.0;
    refresh();
    m_task.start(
        [url, total](const Progress& progress) {
            return FileChecksum::sha256(url, total, progress.function(), jobCancelCheck());
        },
        [this, url](const Outcome<std::optional<QString>>& outcome) {
            // Only the latest run arrives here; the URL test guards a run that finished just before a
            // file change that did not go through setFile().
            if (outcome.ok() && outcome.value() && url == m_file.url)
                m_checksum = outcome.value();
            m_hashing = false;
            refresh();
        },
        [this](double fraction) {
            m_progress = fraction;
            m_bar->setValue(int(std::min(fraction, 1.0) * progressSteps));
        },
        TaskPriority::utility);
}

void FileChecksumCard::refresh()
{
    m_done->setVisible(m_checksum.has_value());
    m_busy->setVisible(!m_checksum && m_hashing);
    m_compute->setVisible(!m_checksum && !m_hashing);
    if (m_checksum)
        m_text->setText(labelled(QStringLiteral("SHA-256"), *m_checksum));
    m_bar->setValue(int(std::min(m_progress, 1.0) * progressSteps));
}

} // namespace sorvid
