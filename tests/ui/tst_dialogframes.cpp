// The windows the main window's commands open, as a preparer sees their frames: every one has
// a title a person can read, and the Preferences dialog shows its notes whole at its own size.
#include "cfamilytaxdata.h"
#include "mainwindow.h"
#include "preferencedlg.h"
#include "prompter.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {

// Answers every question so that the command goes on, takes each dialog's title as it is shown
// and closes the dialog; the download dialog is led on to the dialogs behind its New button.
class TitleRecorder : public Prompter {
public:
    struct Shown {
        QString className;
        QString title;
    };
    std::vector<Shown> dialogs;
    QString fileToOpen;

    TitleRecorder() { Prompter::install(this); }
    ~TitleRecorder() override { Prompter::install(nullptr); }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override {
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::Ok})
            if (buttons & b)
                return b;
        return QMessageBox::Cancel;
    }
    int execDialog(QDialog* dialog) override {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        dialogs.push_back({name, dialog->windowTitle()});
        if (name == QLatin1String("DlgTDDMain")) {
            dialog->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
        } else if (name == QLatin1String("DlgFilingTerm")) {
            dialog->findChild<QCheckBox*>(QStringLiteral("fld_bAgree"))->setChecked(true);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return fileToOpen;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return QString();
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override {
        return QString();
    }
    QColor color(const QColor&, QWidget*, const QString&) override { return QColor(); }
    bool openUrl(const QUrl&) override { return false; }
};

// A title that names the window for a person: not empty, not a form's placeholder and not the
// name of the class behind it.
bool readable(const TitleRecorder::Shown& s) {
    static const QRegularExpression codeName(QStringLiteral("^[A-Za-z]+_[A-Za-z0-9_]+$"));
    const QString t = s.title.trimmed();
    return !t.isEmpty() && t != QLatin1String("Dialog") && t != QLatin1String("Form") &&
           t != s.className && !codeName.match(t).hasMatch();
}

} // namespace

class TstDialogFrames : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyCommandsWindowHasAReadableTitle_data();
    void everyCommandsWindowHasAReadableTitle();
    void preferencesShowTheKeychainNoteWhole();

private:
    QString writeFixture(const QString& name, bool coupled);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_w;
};

void TstDialogFrames::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    app->m_config.FontSize = "12";
    m_dir.reset(new QTemporaryDir);
    m_w.reset(new MainWindow(app, nullptr));
    app->setMainWidget(m_w.get());
}

void TstDialogFrames::cleanup() {
    closeMainWindow(m_w.release());
    m_dir.reset();
}

QString TstDialogFrames::writeFixture(const QString& name, bool coupled) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    const QString path = m_dir->filePath(name);
    return writeReturn(*family, path) == 0 ? path : QString();
}

void TstDialogFrames::everyCommandsWindowHasAReadableTitle_data() {
    QTest::addColumn<bool>("withReturn");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("atLeast"); // windows the command shows at the least
    QTest::newRow("Preference") << false << "actionPreference" << 1;
    QTest::newRow("Find Return Files") << false << "actionFind_Return_Files" << 1;
    QTest::newRow("New Return") << false << "actionNew" << 1;
    QTest::newRow("Import Prior Year's Return") << false << "actionImport_Prior_Year_s_Return" << 1;
    QTest::newRow("Couple Returns") << false << "actionCouple_Returns_2to1" << 1;
    QTest::newRow("Auto-Fill, then New") << false << "actionAuto_Fill_AFR" << 3;
    QTest::newRow("About") << false << "actionAbout_Belmarch" << 1;
    QTest::newRow("Add a Tax Form") << true << "actionAdd_a_Tax_Form" << 1;
    QTest::newRow("Arrange Order") << true << "actionArrange_Order_of_Tax_Forms" << 1;
    QTest::newRow("Change Tax Province") << true << "actionChange_Tax_Province" << 1;
    QTest::newRow("De-Couple") << true << "actionDe_Couple_Return_1to2" << 1;
    QTest::newRow("Tax Planning") << true << "actionTax_Planning" << 1;
    QTest::newRow("Optimize") << true << "actionOptimize" << 1;
    QTest::newRow("Validate") << true << "actionValidate_Return" << 0;
    QTest::newRow("Generate Print") << true << "actionGenerate_Print_pdf_Files" << 1;
    QTest::newRow("Send Return File") << true << "actionSend_Return_File_to_Belmarch" << 1;
}

void TstDialogFrames::everyCommandsWindowHasAReadableTitle() {
    QFETCH(bool, withReturn);
    QFETCH(QString, action);
    QFETCH(int, atLeast);
    TitleRecorder recorder;
    if (withReturn) {
        QString path = writeFixture(QStringLiteral("Tremblay.r22"), true);
        m_w->openReturnFile(path);
        QVERIFY(m_w->currentReturnView());
    }
    // The import reads a prior year's file; this year's reads as well.
    recorder.fileToOpen = writeFixture(QStringLiteral("Tremblay.r21"), false);
    m_w->findChild<QAction*>(action)->trigger();
    QVERIFY2(int(recorder.dialogs.size()) >= atLeast, qPrintable(action));
    for (const TitleRecorder::Shown& s : recorder.dialogs)
        QVERIFY2(readable(s), qPrintable(s.className + QStringLiteral(": \"") + s.title + '"'));
}

// Without a keychain the password notes say so beside both password fields; at the dialog's
// own size each note is shown whole, not cut off in the middle of a sentence.
void TstDialogFrames::preferencesShowTheKeychainNoteWhole() {
    MemorySecretStore store;
    store.setAvailable(false);
    TestApp::app()->setSecretStore(&store);
    TestApp::app()->readConfigDB();
    bool checked = false;
    QStringList cut;
    class NoteCheck : public TitleRecorder {
    public:
        std::function<void(QDialog*)> check;
        int execDialog(QDialog* dialog) override {
            check(dialog);
            return QDialog::Rejected;
        }
    } prompter;
    prompter.check = [&](QDialog* dlg) {
        dlg->show();
        QCoreApplication::processEvents();
        auto* tabs = dlg->findChild<QTabWidget*>();
        for (const char* name : {"lblEFilerPswdNotKept", "lblUserPswdNotKept"}) {
            auto* note = dlg->findChild<QLabel*>(QLatin1String(name));
            if (!note) {
                cut << QStringLiteral("%1 missing").arg(QLatin1String(name));
                continue;
            }
            // Bring the note's tab forward so that its layout is the one shown.
            for (int i = 0; tabs && i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(note))
                    tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            // Wide and tall enough for all its lines, and inside the window.
            const QSize need = note->wordWrap()
                                   ? QSize(note->width(), note->heightForWidth(note->width()))
                                   : note->sizeHint();
            const QRect inDialog(note->mapTo(dlg, QPoint(0, 0)), note->size());
            if (note->width() < need.width() || note->height() < need.height() ||
                !dlg->rect().contains(inDialog) || !note->isVisible())
                cut << QString::fromLatin1(name);
        }
        checked = true;
    };
    m_w->findChild<QAction*>(QStringLiteral("actionPreference"))->trigger();
    TestApp::app()->setSecretStore(nullptr);
    QVERIFY(checked);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

VARNOOK_TEST_MAIN(TstDialogFrames)
#include "tst_dialogframes.moc"
