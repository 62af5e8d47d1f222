#include "ppgafternetfile_tab1.h"
#include "ui_ppgafternetfile_tab1.h"

#include "prompter.h"
#include "tabwndapp.h"

#include <QUrl>

const char* const PpgAfterNetfile_tab1::kMyAccountPath =
    "/en/revenue-agency/services/e-services/e-services-individuals/account-individuals.html";
const char* const PpgAfterNetfile_tab1::kDirectDepositPath =
    "/en/revenue-agency/services/about-canada-revenue-agency-cra/direct-deposit.html";
const char* const PpgAfterNetfile_tab1::kPayNowPath =
    "/en/revenue-agency/services/make-a-payment-canada-revenue-agency.html";
const char* const PpgAfterNetfile_tab1::kArrangePath =
    "/en/revenue-agency/services/tax/individuals/topics/about-your-tax-return/"
    "making-payments-individuals/payment-arrangements.html";

namespace {
// A refund or balance owing counts from one cent, the cent included.
constexpr double kThreshold = -0.01;

void makeLink(QLabel* label, const char* path, const QString& text) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(TabWndApp::getMainApp()->m_config.CRAPublicWebHost.toQString());
    url.setPath(QString::fromUtf8(path));
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                   Qt::LinksAccessibleByKeyboard);
    // Links open in the desktop's browser, through the prompter; where none can be started,
    // the preparer is told the address.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [label](const QString& link) { promptOpenUrl(QUrl(link), label); });
}
} // namespace

PpgAfterNetfile_tab1::PpgAfterNetfile_tab1(bool emailGiven, double balance, QWidget* parent)
    : PpgWizardPage(nullptr, nullptr, parent), m_emailGiven(emailGiven), m_balance(balance),
      ui(new Ui_PpgAfterNetfile_tab1) {
    ui->setupUi(this);
}

PpgAfterNetfile_tab1::~PpgAfterNetfile_tab1() = default;

void PpgAfterNetfile_tab1::AssociateFormData() {
    for (QLabel* l : {ui->line1_1, ui->line1_2, ui->line1_myaccount})
        l->setVisible(m_emailGiven);
    if (m_emailGiven)
        makeLink(ui->line1_myaccount, kMyAccountPath, QStringLiteral("My Account"));

    const bool refund = m_balance <= kThreshold;
    for (QLabel* l : {ui->line2_1, ui->line2_2, ui->line2_DirDeposit})
        l->setVisible(refund);
    if (refund)
        makeLink(ui->line2_DirDeposit, kDirectDepositPath, QStringLiteral("Direct Deposit"));

    const bool owing = m_balance >= kThreshold;
    for (QLabel* l :
         {ui->line3_1, ui->line3_2, ui->line3_PayNow, ui->line3_4, ui->line3_Pay, ui->line3_6})
        l->setVisible(owing);
    if (owing) {
        makeLink(ui->line3_PayNow, kPayNowPath, QStringLiteral("Pay Now"));
        makeLink(ui->line3_Pay, kArrangePath, QStringLiteral("Arrange to pay"));
    }
}

bool PpgAfterNetfile_tab1::validatePage() {
    return true;
}
