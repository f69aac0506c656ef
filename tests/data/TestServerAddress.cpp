#include "data/ServerAddress.h"

#include <QTest>

Q_DECLARE_METATYPE(ServerAddress)

class TestServerAddress : public QObject {
    Q_OBJECT
private slots:
    void fromUri_data();
    void fromUri();
    void masked_data();
    void masked();
    void refused_data();
    void refused();
    void roundTrip_data();
    void roundTrip();
    void displayName_data();
    void displayName();
};

namespace {

ServerAddress address(
    const QString& host, int port, const QString& database, const QString& user, const QString& options = {})
{
    ServerAddress a;
    a.host = host;
    a.port = port;
    a.database = database;
    a.user = user;
    a.options = options;
    return a;
}

} // namespace

void TestServerAddress::fromUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<ServerAddress>("expected");

    QTest::newRow("user, host, port, database")
        << "postgresql://counsellor@server:5432/clinic" << address("server", 5432, "clinic", "counsellor");
    QTest::newRow("postgres scheme") << "postgres://counsellor@server/clinic"
                                     << address("server", 5432, "clinic", "counsellor");
    QTest::newRow("scheme in capitals") << "PostgreSQL://server:6543/clinic" << address("server", 6543, "clinic", "");
    QTest::newRow("socket folder as parameter")
        << "postgresql:///clinic?host=/run/pg" << address("/run/pg", 5432, "clinic", "");
    QTest::newRow("socket folder percent-encoded in place of the host")
        << "postgresql://%2Frun%2Fpg/clinic" << address("/run/pg", 5432, "clinic", "");
    QTest::newRow("port as parameter") << "postgresql:///clinic?host=/tmp/x&port=5999"
                                       << address("/tmp/x", 5999, "clinic", "");
    QTest::newRow("database and user as parameters")
        << "postgresql://server?dbname=clinic&user=ali" << address("server", 5432, "clinic", "ali");
    QTest::newRow("percent-encoded names")
        << "postgresql://%D8%B9%D9%84%DB%8C@server/my%20clinic"
        << address("server", 5432, "my clinic", QStringLiteral("\u0639\u0644\u06CC"));
    QTest::newRow("IPv6 address") << "postgresql://[::1]:5433/clinic" << address("::1", 5433, "clinic", "");
    QTest::newRow("no host: libpq's default") << "postgresql:///clinic" << address("", 5432, "clinic", "");
    QTest::newRow("no database") << "postgresql://server" << address("server", 5432, "", "");
    QTest::newRow("further keywords") << "postgresql://server/clinic?sslmode=require&application_name=t35"
                                      << address("server", 5432, "clinic", "", "sslmode=require;application_name=t35");
    QTest::newRow("a keyword's value with a blank")
        << "postgresql://server/clinic?application_name=two%20words"
        << address("server", 5432, "clinic", "", "application_name='two words'");
    QTest::newRow("blanks around") << "  postgresql://server/clinic \n" << address("server", 5432, "clinic", "");
}

void TestServerAddress::fromUri()
{
    QFETCH(QString, uri);
    QFETCH(ServerAddress, expected);
    const std::optional<ServerAddress> read = ServerAddress::fromUri(uri);
    QVERIFY(read);
    QCOMPARE(read->host, expected.host);
    QCOMPARE(read->port, expected.port);
    QCOMPARE(read->database, expected.database);
    QCOMPARE(read->user, expected.user);
    QCOMPARE(read->options, expected.options);
    QCOMPARE(read->isValid(), !expected.database.isEmpty());
}

void TestServerAddress::refused_data()
{
    QTest::addColumn<QString>("uri");

    QTest::newRow("empty") << "";
    QTest::newRow("a file path") << "/home/clinic/RIVERIVU.mdb";
    QTest::newRow("another scheme") << "mysql://server/clinic";
    QTest::newRow("keyword text") << "host=server dbname=clinic";
    QTest::newRow("password in the user part") << "postgresql://ali:secret@server/clinic";
    QTest::newRow("password as parameter") << "postgresql://server/clinic?password=secret";
    QTest::newRow("several hosts") << "postgresql://a,b/clinic";
    QTest::newRow("port not a number") << "postgresql://server:http/clinic";
    QTest::newRow("port out of range") << "postgresql://server:70000/clinic";
    QTest::newRow("port zero as parameter") << "postgresql://server/clinic?port=0";
    QTest::newRow("parameter without value") << "postgresql://server/clinic?sslmode";
    QTest::newRow("unclosed IPv6 bracket") << "postgresql://[::1/clinic";
    QTest::newRow("semicolon in a value") << "postgresql://server/clinic?application_name=a%3Bb";
    // A keyword reaches the driver as it reads it: decoded, trimmed, split on ';'. Only plain known words pass.
    QTest::newRow("password after an encoded blank") << "postgresql://u@127.0.0.1:55432/clinic?%20password=x";
    QTest::newRow("password after an encoded semicolon") << "postgresql://u@127.0.0.1:55432/clinic?x%3Bpassword=x";
    QTest::newRow("password in capitals") << "postgresql://server/clinic?PASSWORD=secret";
    QTest::newRow("password percent-encoded") << "postgresql://server/clinic?pass%77ord=secret";
    QTest::newRow("a password file") << "postgresql://server/clinic?passfile=/tmp/p";
    QTest::newRow("a key's password") << "postgresql://server/clinic?sslpassword=secret";
    QTest::newRow("server options") << "postgresql://server/clinic?options=-csearch_path%3Dother";
    QTest::newRow("an unknown keyword") << "postgresql://server/clinic?colour=blue";
}

void TestServerAddress::refused()
{
    QFETCH(QString, uri);
    QVERIFY(!ServerAddress::fromUri(uri));
}

void TestServerAddress::roundTrip_data()
{
    QTest::addColumn<ServerAddress>("original");
    QTest::addColumn<QString>("uri");

    QTest::newRow("named host") << address("server", 5432, "clinic", "counsellor")
                                << "postgresql://counsellor@server:5432/clinic";
    QTest::newRow("socket folder") << address("/run/pg", 5432, "clinic", "") << "postgresql:///clinic?host=/run/pg";
    QTest::newRow("socket folder, other port")
        << address("/run/pg", 5999, "clinic", "ali") << "postgresql://ali@/clinic?host=/run/pg&port=5999";
    QTest::newRow("IPv6") << address("::1", 5433, "clinic", "") << "postgresql://[::1]:5433/clinic";
    QTest::newRow("blank in database, options")
        << address("server", 5432, "my clinic", "", "sslmode=require;application_name='a b'")
        << "postgresql://server:5432/my%20clinic?sslmode=require&application_name=a%20b";
}

void TestServerAddress::roundTrip()
{
    QFETCH(ServerAddress, original);
    QFETCH(QString, uri);
    QCOMPARE(original.toUri(), uri);
    const std::optional<ServerAddress> read = ServerAddress::fromUri(uri);
    QVERIFY(read);
    QVERIFY(*read == original);
}

void TestServerAddress::displayName_data()
{
    QTest::addColumn<ServerAddress>("server");
    QTest::addColumn<QString>("name");

    QTest::newRow("named host") << address("server", 5432, "clinic", "counsellor") << "counsellor@server:5432/clinic";
    QTest::newRow("no user") << address("10.0.0.5", 5433, "clinic", "") << "10.0.0.5:5433/clinic";
    QTest::newRow("default host") << address("", 5432, "clinic", "ali") << "ali@localhost:5432/clinic";
    QTest::newRow("socket folder") << address("/run/pg", 5432, "clinic", "") << "/run/pg:5432/clinic";
}

void TestServerAddress::masked_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("shown");
    QTest::newRow("password in the user part")
        << "postgresql://u:secret@127.0.0.1:55432/clinic" << "postgresql://u:***@127.0.0.1:55432/clinic";
    QTest::newRow("password with an at sign")
        << "postgresql://u:se@cret@server/clinic" << "postgresql://u:***@server/clinic";
    QTest::newRow("password after an encoded blank")
        << "postgresql://u@server/clinic?%20password=secret&sslmode=require"
        << "postgresql://u@server/clinic?%20password=***&sslmode=require";
    QTest::newRow("password after an encoded semicolon")
        << "postgresql://u@server/clinic?x%3Bpassword=secret" << "postgresql://u@server/clinic?x%3Bpassword=***";
    QTest::newRow("no password") << "postgresql://u@server/clinic?sslmode=require"
                                 << "postgresql://u@server/clinic?sslmode=require";
}

void TestServerAddress::masked()
{
    QFETCH(QString, uri);
    QFETCH(QString, shown);
    QCOMPARE(ServerAddress::masked(uri), shown);
    QVERIFY(!ServerAddress::masked(uri).contains(QStringLiteral("secret")));
}

void TestServerAddress::displayName()
{
    QFETCH(ServerAddress, server);
    QFETCH(QString, name);
    QCOMPARE(server.displayName(), name);
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "TestServerAddress.moc"
