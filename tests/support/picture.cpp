#include "picture.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>
#include <QWidget>

namespace picture {

const char* const kPlainHome = "/home/preparer";

namespace {

QString plain(QString text) {
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QLatin1String("/"))
        return text;
    // Qt's test mode keeps the application data under .qttest/share; a preparer's is under
    // .local/share.
    text.replace(home + QStringLiteral("/.qttest/share"),
                 QLatin1String(kPlainHome) + QStringLiteral("/.local/share"));
    text.replace(home, QLatin1String(kPlainHome));
    return text;
}

} // namespace

void showPlainHome(QWidget* window) {
    if (!window)
        return;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (const QString t = plain(l->text()); t != l->text())
            l->setText(t);
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (const QString t = plain(e->text()); t != e->text())
            e->setText(t);
    for (QTextEdit* e : window->findChildren<QTextEdit*>()) {
        const QString html = e->toHtml();
        if (const QString t = plain(html); t != html)
            e->setHtml(t);
    }
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* m = v->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                const QString text = m->data(i, Qt::DisplayRole).toString();
                if (const QString t = plain(text); t != text)
                    m->setData(i, t, Qt::DisplayRole);
            }
    }
}

bool keep(QWidget* widget, const QString& fileName) {
    if (!widget)
        return false;
    showPlainHome(widget->window());
    // Let the layouts follow the texts just set.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QPixmap shot = widget->grab();
    if (shot.isNull())
        return false;
    const QString folder = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    return shot.save(QDir(folder).filePath(fileName));
}

} // namespace picture
