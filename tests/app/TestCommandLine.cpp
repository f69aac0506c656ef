#include "app/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using Action = CommandLine::Parsed::Action;

Q_DECLARE_METATYPE(CommandLine::Parsed::Action)

namespace {

const QString kProgram = QStringLiteral(T35_PROGRAM);

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs the program with a home, runtime folder and data folder of its own, so nothing of the machine's is touched
// and what it writes can be seen; `display` false leaves it without any window system at all.
Run runProgram(
    const QStringList& arguments, const QString& home, bool display = false, const QString& program = kProgram)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(home).filePath(QStringLiteral("run")));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(
        QDir(home).filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Every file under `folder`, except the empty runtime folder the test made.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir())
            files << filesUnder(info.absoluteFilePath());
        else
            files << info.absoluteFilePath();
    }
    return files;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void usageNamesEveryOption();
    void helpPrintsUsage();
    void versionWithoutDisplay();
    void usageErrors_data();
    void usageErrors();
    void dataDirForOneRun();
    void dataDirOthersMayWriteIsRefused();
    void noOptionKeepsDataBesideAProgramFolder();
    void installedKeepsDataInTheUserDataFolder();
    void aServerAddressThatCannotBeUsedEndsWithALine_data();
    void aServerAddressThatCannotBeUsedEndsWithALine();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("copyTo");
    QTest::addColumn<bool>("quitAfterStart");
    QTest::addColumn<QString>("error");

    const QString none;
    QTest::newRow("nothing") << QStringList {} << Action::Run << none << none << none << false << none;
    QTest::newRow("help") << QStringList { "--help" } << Action::Help << none << none << none << false << none;
    QTest::newRow("short help") << QStringList { "-h" } << Action::Help << none << none << none << false << none;
    QTest::newRow("version") << QStringList { "--version" } << Action::Version << none << none << none << false << none;
    QTest::newRow("help with a good option") << QStringList { "--data-dir", "d", "--help" } << Action::Help << none
                                             << none << none << false << none;
    QTest::newRow("version with a good option") << QStringList { "--version", "--database=postgresql:///c" }
                                                << Action::Version << none << none << none << false << none;
    QTest::newRow("help with an unknown option") << QStringList { "--help", "--bogus" } << Action::UsageError << none
                                                 << none << none << false << "unknown option: --bogus";
    QTest::newRow("version with an unknown option") << QStringList { "--version", "--bogus" } << Action::UsageError
                                                    << none << none << none << false << "unknown option: --bogus";
    QTest::newRow("an option as the folder") << QStringList { "--data-dir", "--version" } << Action::UsageError << none
                                             << none << none << false << "--data-dir needs a value, not the option --version";
    QTest::newRow("an option as the server") << QStringList { "--database", "--data-dir", "d" } << Action::UsageError
                                             << none << none << none << false
                                             << "--database needs a value, not the option --data-dir";
    QTest::newRow("a dash after equals") << QStringList { "--copy-to-server=-h" } << Action::UsageError << none << none
                                         << none << false << "--copy-to-server needs a value, not the option -h";
    QTest::newRow("a folder starting with a dash, written plainly")
        << QStringList { "--data-dir", "./-x" } << Action::Run << "./-x" << none << none << false << none;
    QTest::newRow("data dir") << QStringList { "--data-dir", "/srv/clinic" } << Action::Run << "/srv/clinic" << none
                              << none << false << none;
    QTest::newRow("data dir with equals")
        << QStringList { "--data-dir=/srv/a b" } << Action::Run << "/srv/a b" << none << none << false << none;
    QTest::newRow("persian folder") << QStringList { "--data-dir", "/home/م/داده" } << Action::Run << "/home/م/داده"
                                    << none << none << false << none;
    QTest::newRow("database") << QStringList { "--database", "postgresql:///clinic" } << Action::Run << none
                              << "postgresql:///clinic" << none << false << none;
    QTest::newRow("copy to server") << QStringList { "--copy-to-server=postgresql://s/c" } << Action::Run << none
                                    << none << "postgresql://s/c" << false << none;
    QTest::newRow("data dir and database")
        << QStringList { "--data-dir", "d", "--database", "postgresql:///c" } << Action::Run << "d"
        << "postgresql:///c" << none << false << none;
    QTest::newRow("quit after start") << QStringList { "--quit-after-start", "--data-dir", "d" } << Action::Run << "d"
                                      << none << none << true << none;
    QTest::newRow("unknown") << QStringList { "--bogus" } << Action::UsageError << none << none << none << false
                             << "unknown option: --bogus";
    QTest::newRow("bare word") << QStringList { "clinic.mdb" } << Action::UsageError << none << none << none << false
                               << "unknown option: clinic.mdb";
    QTest::newRow("prefix of an option") << QStringList { "--data" } << Action::UsageError << none << none << none
                                         << false << "unknown option: --data";
    QTest::newRow("missing value") << QStringList { "--data-dir" } << Action::UsageError << none << none << none
                                   << false << "--data-dir needs a value";
    QTest::newRow("empty value") << QStringList { "--database=" } << Action::UsageError << none << none << none << false
                                 << "--database needs a value";
    QTest::newRow("twice") << QStringList { "--data-dir", "a", "--data-dir", "b" } << Action::UsageError << none << none
                           << none << false << "--data-dir given twice";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, dataDir);
    QFETCH(QString, database);
    QFETCH(QString, copyTo);
    QFETCH(bool, quitAfterStart);
    QFETCH(QString, error);
    const CommandLine::Parsed parsed = CommandLine::parse(QStringList { QStringLiteral("tovrin35") } + arguments);
    QCOMPARE(parsed.action, action);
    QCOMPARE(parsed.error, error);
    if (action != Action::Run)
        return;
    QCOMPARE(parsed.options.dataDir, dataDir);
    QCOMPARE(parsed.options.databaseUri, database);
    QCOMPARE(parsed.options.copyToServerUri, copyTo);
    QCOMPARE(parsed.options.quitAfterStart, quitAfterStart);
}

void TestCommandLine::usageNamesEveryOption()
{
    const QString usage = CommandLine::usage();
    for (const char* option : { "--data-dir", "--database", "--copy-to-server", "--version", "--help" })
        QVERIFY2(usage.contains(QLatin1String(option)), option);
    // The package check's option is not offered to people.
    QVERIFY(!usage.contains(QLatin1String("--quit-after-start")));
}

void TestCommandLine::helpPrintsUsage()
{
    QTemporaryDir home;
    const Run run = runProgram({ QStringLiteral("--help") }, home.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, CommandLine::usage());
    QCOMPARE(run.err, QString());
    // Nothing was made: no data folder, no lock, no settings.
    QCOMPARE(filesUnder(home.path()), QStringList {});
}

void TestCommandLine::versionWithoutDisplay()
{
    QTemporaryDir home;
    // No display and no platform named: a window system is never reached.
    const Run run = runProgram({ QStringLiteral("--version") }, home.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, CommandLine::version());
    QVERIFY(run.out.startsWith(QLatin1String("Tovrin35 ")));
    QCOMPARE(run.err, QString());
    QCOMPARE(filesUnder(home.path()), QStringList {});
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown") << QStringList { "--bogus" } << "unknown option: --bogus";
    QTest::newRow("missing value") << QStringList { "--data-dir" } << "--data-dir needs a value";
    QTest::newRow("after a good one") << QStringList { "--data-dir", "d", "-x" } << "unknown option: -x";
    QTest::newRow("after --version") << QStringList { "--version", "--bogus" } << "unknown option: --bogus";
    QTest::newRow("an option as the folder") << QStringList { "--data-dir", "--version" }
                                             << "--data-dir needs a value, not the option --version";
}

void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir home;
    const Run run = runProgram(arguments, home.path(), true);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("tovrin35: ") + error + QLatin1Char('\n')), qPrintable(run.err));
    QVERIFY(run.err.endsWith(CommandLine::usage()));
    QCOMPARE(filesUnder(home.path()), QStringList {});
}

void TestCommandLine::dataDirForOneRun()
{
    QTemporaryDir home;
    const QString chosen = QDir(home.path()).filePath(QStringLiteral("clinic data"));
    const Run run
        = runProgram({ QStringLiteral("--data-dir"), chosen, QStringLiteral("--quit-after-start") }, home.path(), true);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(QDir(chosen).filePath(QStringLiteral("RIVERIVU/RIVERIVU.mdb"))).isFile());
    // Only there: the user's data folder is left alone.
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral(".local/share/tovrin35"))));
    // A relative folder is taken from the folder the program was started in.
    const Run relative
        = runProgram({ QStringLiteral("--data-dir=rel"), QStringLiteral("--quit-after-start") }, home.path(), true);
    QCOMPARE(relative.exitCode, 0);
    QVERIFY(QFileInfo(QDir(home.path()).filePath(QStringLiteral("rel/RIVERIVU/RIVERIVU.mdb"))).isFile());
}

// A data folder another user could write to is refused by the copy to the server as by the windows (whose box is
// checked with the start-up): a database planted there is never sent anywhere.
void TestCommandLine::dataDirOthersMayWriteIsRefused()
{
    QTemporaryDir home;
    const QString shared = QDir(home.path()).filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(QDir(shared).filePath(QStringLiteral("data/RIVERIVU"))));
    QVERIFY(QFile::setPermissions(shared, QFile::Permissions(0x7777)));
    const QString planted = QDir(shared).filePath(QStringLiteral("data/RIVERIVU/RIVERIVU.mdb"));
    {
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("planted");
    }
    const Run run
        = runProgram({ QStringLiteral("--data-dir"), QDir(shared).filePath(QStringLiteral("data")),
                         QStringLiteral("--copy-to-server"), QStringLiteral("postgresql://127.0.0.1:1/clinic") },
            home.path(), true);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Nothing copied: the data folder ")), qPrintable(run.err));
    QVERIFY2(
        run.err.contains(QStringLiteral("other users of this computer may write to ") + shared), qPrintable(run.err));
    QFile file(planted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("planted"));
}

void TestCommandLine::noOptionKeepsDataBesideAProgramFolder()
{
    // A copy of the program in a folder of its own, as unpacked: its data goes beside it.
    QTemporaryDir home;
    QTemporaryDir unpacked;
    const QString program = QDir(unpacked.path()).filePath(QStringLiteral("tovrin35"));
    QVERIFY(QFile::copy(kProgram, program));
    const Run run = runProgram({ QStringLiteral("--quit-after-start") }, home.path(), true, program);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(QDir(unpacked.path()).filePath(QStringLiteral("RIVERIVU/RIVERIVU.mdb"))).isFile());
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral(".local/share/tovrin35"))));
}

void TestCommandLine::installedKeepsDataInTheUserDataFolder()
{
    // Laid out as installed: bin/ and share/tovrin35/.
    QTemporaryDir home;
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("share/tovrin35")));
    const QString program = QDir(root.path()).filePath(QStringLiteral("bin/tovrin35"));
    QVERIFY(QFile::copy(kProgram, program));
    const Run run = runProgram({ QStringLiteral("--quit-after-start") }, home.path(), true, program);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(
        QFileInfo(QDir(home.path()).filePath(QStringLiteral(".local/share/tovrin35/RIVERIVU/RIVERIVU.mdb"))).isFile());
    QVERIFY(!QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("bin/RIVERIVU"))));
}

void TestCommandLine::aServerAddressThatCannotBeUsedEndsWithALine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("not a URI") << QStringList { "--database", "clinic-server" } << 2 << "--database";
    QTest::newRow("a password after an encoded blank")
        << QStringList { "--database", "postgresql://u@127.0.0.1:55432/clinic?%20password=secret" } << 2
        << "password=***";
    QTest::newRow("a password in the user part")
        << QStringList { "--database", "postgresql://u:secret@127.0.0.1:55432/clinic" } << 2 << "u:***@";
    QTest::newRow("a copy to a password after an encoded semicolon")
        << QStringList { "--copy-to-server", "postgresql://u@127.0.0.1:55432/clinic?x%3Bpassword=secret" } << 1
        << "--copy-to-server";
}

void TestCommandLine::aServerAddressThatCannotBeUsedEndsWithALine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir home;
    // No display at all, as over SSH: a line and an exit status, never an abort.
    const Run run = runProgram(arguments, home.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("secret")), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
