#include "views/kit/Alert.h"

#include "engine/content/Localization.h"
#include "views/kit/Text.h"

#include <QPushButton>

#include <string>

namespace sorvid::kit {

QMessageBox* alert(QWidget* parent, QMessageBox::Icon icon, std::function<QString()> title,
                   std::function<QString()> text, const QString& objectName)
{
    auto* box = new QMessageBox(icon, QString(), QString(), QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    onLanguageChanged(box, [box, title = std::move(title), text = std::move(text)] {
        box->setWindowTitle(title());
        box->setText(text());
    });
    return box;
}

QPushButton* addButton(QMessageBox* box, std::string_view key, QMessageBox::ButtonRole role)
{
    QPushButton* button = box->addButton(QString(), role);
    onLanguageChanged(button, [button, key = std::string(key)] { setLiteralText(button, t(key)); });
    return button;
}

} // namespace sorvid::kit
