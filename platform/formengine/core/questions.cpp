#include "questions.h"

#include "softassert.h"

#include <atomic>

namespace {

// Without an asker nobody can answer: a question asked then is the program's own mistake.
class NoQuestions : public Questions {
public:
    bool warnYesNo(Over, const QString& title, const QString&) override {
        return unanswered(title);
    }
    void inform(Over, const QString& title, const QString&) override { unanswered(title); }
    bool continueOrCancel(Over, const QString& title, const std::vector<Line>&,
                          const QSize&) override {
        return unanswered(title);
    }
    bool input(Over, const QString& title, const std::vector<Line>&, bool, QString&) override {
        return unanswered(title);
    }

private:
    static bool unanswered(const QString& title) {
        SoftAssert::fail(
            QStringLiteral("question \"%1\" asked before an asker was installed").arg(title));
        return false;
    }
};

NoQuestions s_none;
std::atomic<Questions*> s_current{nullptr};

} // namespace

Questions::~Questions() = default;

Questions& Questions::current() {
    Questions* q = s_current;
    return q ? *q : s_none;
}

void Questions::install(Questions* asker) {
    s_current = asker;
}
