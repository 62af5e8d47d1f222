#include <QtTest>
class TstSfdRecords : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstSfdRecords)
#include "tst_sfdrecords.moc"
