#include "scriptedprompter.h"

#include <QDialog>

namespace {
const char* kindName(ScriptedPrompter::Kind k) {
    switch (k) {
    case ScriptedPrompter::Kind::Message:
        return "message";
    case ScriptedPrompter::Kind::Dialog:
        return "dialog";
    case ScriptedPrompter::Kind::OpenFile:
        return "open-file";
    case ScriptedPrompter::Kind::SaveFile:
        return "save-file";
    case ScriptedPrompter::Kind::Directory:
        return "directory";
    case ScriptedPrompter::Kind::Color:
        return "colour";
    case ScriptedPrompter::Kind::Url:
        return "url";
    }
    return "?";
}
} // namespace

ScriptedPrompter::ScriptedPrompter() {
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    if (Prompter::instance() == this)
        Prompter::install(nullptr);
}

ScriptedPrompter& ScriptedPrompter::answer(QMessageBox::StandardButton b) {
    Step s;
    s.kind = Kind::Message;
    s.button = b;
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::dialog(std::function<int(QDialog*)> f) {
    Step s;
    s.kind = Kind::Dialog;
    s.dialog = std::move(f);
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::openFile(const QString& path) {
    Step s;
    s.kind = Kind::OpenFile;
    s.path = path;
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::saveFile(const QString& path) {
    Step s;
    s.kind = Kind::SaveFile;
    s.path = path;
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::directory(const QString& path) {
    Step s;
    s.kind = Kind::Directory;
    s.path = path;
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::colour(const QColor& c) {
    Step s;
    s.kind = Kind::Color;
    s.colour = c;
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::url(bool opened) {
    Step s;
    s.kind = Kind::Url;
    s.flag = opened;
    m_script.push_back(s);
    return *this;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& s : m_seen)
        out << s.text;
    return out;
}

QStringList ScriptedPrompter::titles() const {
    QStringList out;
    for (const auto& s : m_seen)
        out << s.title;
    return out;
}

QString ScriptedPrompter::problems() const {
    QStringList p = m_failures;
    if (!m_script.empty())
        p << QString("%1 scripted answer(s) not used").arg(m_script.size());
    return p.join("\n");
}

bool ScriptedPrompter::next(Kind kind, const QString& title, const QString& text, Step& out) {
    m_seen.push_back({kind, title, text});
    if (m_script.empty()) {
        m_failures << QString("unexpected %1 prompt: [%2] %3").arg(kindName(kind), title, text);
        return false;
    }
    if (m_script.front().kind != kind) {
        m_failures << QString("expected a %1 prompt, got %2: [%3] %4")
                          .arg(kindName(m_script.front().kind), kindName(kind), title, text);
        m_script.pop_front();
        return false;
    }
    out = m_script.front();
    m_script.pop_front();
    return true;
}

QMessageBox::StandardButton ScriptedPrompter::message(QWidget* parent, QMessageBox::Icon,
                                                      const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton) {
    Step s;
    const bool scripted = next(Kind::Message, title, text, s);
    m_seen.back().parent = parent;
    m_seen.back().buttons = buttons;
    m_seen.back().defaultButton = defaultButton;
    if (!scripted)
        return QMessageBox::Cancel;
    return s.button;
}

int ScriptedPrompter::execDialog(QDialog* dialog) {
    Step s;
    if (!next(Kind::Dialog, dialog->windowTitle(), dialog->metaObject()->className(), s))
        return QDialog::Rejected;
    return s.dialog ? s.dialog(dialog) : QDialog::Rejected;
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString&,
                                       const QString&) {
    Step s;
    return next(Kind::OpenFile, caption, QString(), s) ? s.path : QString();
}

QString ScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString&,
                                       const QString&) {
    Step s;
    return next(Kind::SaveFile, caption, QString(), s) ? s.path : QString();
}

QString ScriptedPrompter::existingDirectory(QWidget*, const QString& caption, const QString&) {
    Step s;
    return next(Kind::Directory, caption, QString(), s) ? s.path : QString();
}

QColor ScriptedPrompter::color(const QColor&, QWidget*, const QString& title) {
    Step s;
    return next(Kind::Color, title, QString(), s) ? s.colour : QColor();
}

bool ScriptedPrompter::openUrl(const QUrl& url) {
    Step s;
    return next(Kind::Url, QString(), url.toString(), s) ? s.flag : false;
}
