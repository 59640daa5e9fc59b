/*
 * Starts a test program whose class has no test functions.
 */
#include <QTest>
class TstProfile : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TstProfile)
#include "tst_profile.moc"
