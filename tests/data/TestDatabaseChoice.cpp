#include "data/DatabaseChoice.h"
#include "text/ProgramSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestDatabaseChoice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { ProgramSettings::setFilePath(QString()); }
    void localByDefault();
    void serverStoredAndReadBack();
    void localChoiceKeepsLastServer();
    void serverWithoutDatabaseStaysServer();
    void uriOverridesForOneRun();
    void unreadableUriRefused_data();
    void unreadableUriRefused();
    void noPasswordInSettingsFile();
    void passwordOptionsInTheSettingsFileAreRefused_data();
    void passwordOptionsInTheSettingsFileAreRefused();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

ServerAddress clinic()
{
    ServerAddress a;
    a.host = QStringLiteral("clinic-server");
    a.port = 5433;
    a.database = QStringLiteral("clinic");
    a.user = QStringLiteral("counsellor");
    a.options = QStringLiteral("sslmode=require");
    return a;
}

DatabaseChoice onServer(const ServerAddress& server)
{
    DatabaseChoice choice;
    choice.kind = DatabaseChoice::Kind::Server;
    choice.server = server;
    return choice;
}

} // namespace

void TestDatabaseChoice::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ProgramSettings::setFilePath(m_dir->filePath(QStringLiteral("tovrin35.conf")));
}

void TestDatabaseChoice::localByDefault()
{
    QCOMPARE(DatabaseChoice::stored().kind, DatabaseChoice::Kind::Local);
    QString error;
    const std::optional<DatabaseChoice> run = DatabaseChoice::forRun(QString(), error);
    QVERIFY(run);
    QVERIFY(!run->isServer());
}

void TestDatabaseChoice::serverStoredAndReadBack()
{
    QVERIFY(onServer(clinic()).store());
    QCOMPARE(DatabaseChoice::stored(), onServer(clinic()));
    QSettings settings(ProgramSettings::filePath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("database/kind")).toString(), QStringLiteral("server"));
    QCOMPARE(settings.value(QStringLiteral("database/host")).toString(), QStringLiteral("clinic-server"));
}

void TestDatabaseChoice::localChoiceKeepsLastServer()
{
    QVERIFY(onServer(clinic()).store());
    QVERIFY(DatabaseChoice().store());
    QCOMPARE(DatabaseChoice::stored(), DatabaseChoice());
    QCOMPARE(DatabaseChoice::storedServer(), clinic());
}

void TestDatabaseChoice::serverWithoutDatabaseStaysServer()
{
    {
        QSettings settings(ProgramSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/kind"), QStringLiteral("server"));
        settings.setValue(QStringLiteral("database/host"), QStringLiteral("clinic-server"));
        settings.setValue(QStringLiteral("database/port"), QStringLiteral("not a port"));
    }
    // Never the file on this computer in its place.
    QCOMPARE(DatabaseChoice::stored().kind, DatabaseChoice::Kind::Server);
    QVERIFY(!DatabaseChoice::stored().server.isValid());
    QCOMPARE(DatabaseChoice::storedServer().port, 5432);
}

void TestDatabaseChoice::uriOverridesForOneRun()
{
    QVERIFY(DatabaseChoice().store());
    QString error;
    const std::optional<DatabaseChoice> run
        = DatabaseChoice::forRun(QStringLiteral("postgresql:///clinic?host=/run/pg&user=counsellor"), error);
    QVERIFY(run);
    QVERIFY(run->isServer());
    QCOMPARE(run->server.host, QStringLiteral("/run/pg"));
    QCOMPARE(run->server.database, QStringLiteral("clinic"));
    // Nothing of the run's choice is written.
    QCOMPARE(DatabaseChoice::stored(), DatabaseChoice());
}

void TestDatabaseChoice::unreadableUriRefused_data()
{
    QTest::addColumn<QString>("uri");
    QTest::newRow("not a uri") << QStringLiteral("clinic-server");
    QTest::newRow("no database") << QStringLiteral("postgresql://counsellor@clinic-server:5432");
    QTest::newRow("password") << QStringLiteral("postgresql://counsellor:secret@clinic-server/clinic");
    QTest::newRow("password after an encoded blank")
        << QStringLiteral("postgresql://counsellor@clinic-server/clinic?%20password=secret");
    QTest::newRow("password after an encoded semicolon")
        << QStringLiteral("postgresql://counsellor@clinic-server/clinic?x%3Bpassword=secret");
}

void TestDatabaseChoice::unreadableUriRefused()
{
    QFETCH(QString, uri);
    QVERIFY(onServer(clinic()).store());
    QString error;
    QVERIFY(!DatabaseChoice::forRun(uri, error));
    QVERIFY(error.contains(QStringLiteral("--database")));
    QVERIFY2(!error.contains(QStringLiteral("secret")), qPrintable(error));
}

void TestDatabaseChoice::passwordOptionsInTheSettingsFileAreRefused_data()
{
    QTest::addColumn<QString>("options");
    QTest::newRow("password") << QStringLiteral("password=secret");
    QTest::newRow("password after a blank") << QStringLiteral(" password=secret");
    QTest::newRow("password after another option") << QStringLiteral("sslmode=require;password=secret");
    QTest::newRow("a password file") << QStringLiteral("passfile=/tmp/p");
}

void TestDatabaseChoice::passwordOptionsInTheSettingsFileAreRefused()
{
    QFETCH(QString, options);
    DatabaseChoice choice = onServer(clinic());
    QVERIFY(choice.store());
    {
        QSettings settings(ProgramSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/options"), options);
    }
    // Read back, it names no database: start-up refuses it rather than pass the password on.
    const DatabaseChoice stored = DatabaseChoice::stored();
    QVERIFY(stored.isServer());
    QVERIFY(!stored.server.isValid());
    // And it is never written.
    choice.server.options = options;
    QVERIFY(!choice.store());
}

void TestDatabaseChoice::noPasswordInSettingsFile()
{
    QString error;
    const std::optional<DatabaseChoice> run
        = DatabaseChoice::forRun(QStringLiteral("postgresql://counsellor@clinic-server/clinic?sslmode=require"), error);
    QVERIFY(run);
    QVERIFY(run->store());
    QFile file(ProgramSettings::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().toLower().contains("password"));
}

QTEST_GUILESS_MAIN(TestDatabaseChoice)
#include "TestDatabaseChoice.moc"
