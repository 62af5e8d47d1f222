#include "typeditemlist.h"

#include <QtTest>

#include <algorithm>
#include <deque>
#include <list>
#include <memory>

namespace {
struct Entry {
    int type = 0;
};
using List = TypedItemList<Entry, int, &Entry::type>;

// Types the index holds, and types it does not (found by walking the list).
const int kTypes[] = {-1, 0, 3, 5, 7, 1023, 1024, 5000};

QString describe(const std::list<Entry*>& items) {
    QStringList types;
    for (const Entry* e : items)
        types << QString::number(e->type);
    return types.join(' ');
}
} // namespace

class TstTypedItemList : public QObject {
    Q_OBJECT
private slots:
    void countsAndFirstFollowEveryChange_data();
    void countsAndFirstFollowEveryChange();
};

void TstTypedItemList::countsAndFirstFollowEveryChange_data() {
    // Steps: bT push back a new entry of type T, fT push front, iP:T insert before place P, eP
    // erase at P, xP:Q erase [P, Q), rP remove every occurrence of the entry at P, dP push back
    // the entry at P once more, c clear, a reverse the order through assign, = go on with a
    // copy of the list.
    QTest::addColumn<QString>("steps");
    QTest::newRow("the first of a type goes") << "b3 b5 b3 b3 e0 e0 e1";
    QTest::newRow("pushed to the front comes first") << "b3 b3 f3 f5 e0 e0";
    QTest::newRow("inserted before the first") << "b5 b3 b3 i1:3 i0:3 e1 i4:3";
    QTest::newRow("every occurrence removed") << "b3 b5 d0 d0 b3 r0 r0";
    QTest::newRow("cleared and used again") << "b3 b5 c b5 f3";
    QTest::newRow("reordered") << "b3 b5 b3 b7 a e0 a";
    QTest::newRow("types outside the index") << "b-1 b5000 b1024 b1023 f-1 e1 b5000 e0";
    QTest::newRow("a range erased") << "b3 b5 b3 b7 b3 x1:4 x0:1";
    QTest::newRow("a copy keeps its own index") << "b3 b5 b3 = e0 b7 = f3 e2";
}

void TstTypedItemList::countsAndFirstFollowEveryChange() {
    QFETCH(QString, steps);
    std::deque<Entry> store; // the entries, at fixed places
    auto list = std::make_unique<List>();
    std::list<Entry*> expected;
    auto at = [&](int place) { return std::next(list->begin(), place); };
    auto expectedAt = [&](int place) { return std::next(expected.begin(), place); };
    auto made = [&](int type) {
        store.push_back(Entry{type});
        return &store.back();
    };

    for (const QString& step : steps.split(' ')) {
        const QChar op = step.at(0);
        const QStringList args = step.mid(1).split(':');
        const int a = args.value(0).toInt(), b = args.value(1).toInt();
        if (op == 'b') {
            Entry* e = made(a);
            list->push_back(e);
            expected.push_back(e);
        } else if (op == 'f') {
            Entry* e = made(a);
            list->push_front(e);
            expected.push_front(e);
        } else if (op == 'i') {
            Entry* e = made(b);
            list->insert(at(a), e);
            expected.insert(expectedAt(a), e);
        } else if (op == 'e') {
            list->erase(at(a));
            expected.erase(expectedAt(a));
        } else if (op == 'x') {
            list->erase(at(a), at(b));
            expected.erase(expectedAt(a), expectedAt(b));
        } else if (op == 'r') {
            Entry* e = *expectedAt(a);
            list->remove(e);
            expected.remove(e);
        } else if (op == 'd') {
            Entry* e = *expectedAt(a);
            list->push_back(e);
            expected.push_back(e);
        } else if (op == 'c') {
            list->clear();
            expected.clear();
        } else if (op == 'a') {
            std::vector<Entry*> reversed(expected.rbegin(), expected.rend());
            list->assign(reversed.begin(), reversed.end());
            expected.assign(reversed.begin(), reversed.end());
        } else if (op == '=') {
            list = std::make_unique<List>(*list);
        }

        const std::list<Entry*> held(list->begin(), list->end());
        QCOMPARE(describe(held), describe(expected));
        QVERIFY(held == expected);
        QCOMPARE(list->size(), expected.size());
        for (int type : kTypes) {
            const int count =
                int(std::count_if(expected.begin(), expected.end(),
                                  [type](const Entry* e) { return e->type == type; }));
            auto first = std::find_if(expected.begin(), expected.end(),
                                      [type](const Entry* e) { return e->type == type; });
            const QByteArray where = (step + " type " + QString::number(type)).toUtf8();
            QVERIFY2(list->count(type) == count, where.constData());
            QVERIFY2(list->first(type) == (first == expected.end() ? nullptr : *first),
                     where.constData());
            QVERIFY2(list->single(type) == (count == 1 ? *first : nullptr), where.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TstTypedItemList)
#include "tst_typeditemlist.moc"
