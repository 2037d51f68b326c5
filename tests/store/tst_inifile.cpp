/*
 * Tests the INI editor from parsing up to its users: the tts.ini helpers, the site settings and a
 * registry kept in a file. The first two data-driven cases work on bytes in memory, where a change
 * must leave the remaining bytes as they were. The later ones go through real files, including
 * files that can't be read or written, and count the messages the user would get. Those cases
 * install doubles first and run the event loop before looking at the collected messages.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Registry.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "store/Gbk.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Literals in this source are UTF-8, so the parts of a test file that should be GBK are encoded
// here.
QByteArray gbkBytes(const QString& text) {
    return gbk::encode(text);
}

// A file that can't be opened gives empty bytes, so a comparison with non-empty contents also
// proves that the file is there.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Loads the file as a user who may write it but not read it (mode 200), changes one key and
// saves: the answer is whether the save claimed success. Root reads any file, so as root the
// file is handed to an ordinary user and a child process does the work under that user.
bool saveWithoutReading(const QString& path) {
    // Both branches below run these same steps, in this process or in the child. The value is set
    // without looking at whether the load succeeded, so it falls to save() to refuse.
    const auto work = [&path] {
        IniFile f = IniFile::load(path);
        f.setValue(QStringLiteral("set"), QStringLiteral("tool"), QStringLiteral("2"));
        return f.save();
    };
    if (geteuid() != 0) {
        ::chmod(QFile::encodeName(path).constData(), 0200);
        // The mode is put back before returning, as the caller reads the file next to see that it
        // is unchanged.
        const bool saved = work();
        ::chmod(QFile::encodeName(path).constData(), 0600);
        return saved;
    }
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The folder is opened to everyone, so the ordinary user could create or replace files in it.
    // A refused save then comes from the unreadable file and not from the rights on the folder.
    if (::chown(file.constData(), 65534, 65534) != 0 || ::chmod(file.constData(), 0200) != 0 ||
        ::chmod(folder.constData(), 0777) != 0)
        qFatal("cannot hand the file to an ordinary user");
    // Root's rights are given up in a child because a process that has done so can't take them
    // back, and the remaining tests still run as they began.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: once the user id is no longer root, setgid would be
        // refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(3);
        // _exit skips destructors and exit handlers, so the child doesn't remove the temporary
        // folder or finish the test run that belong to the parent. Status 1 means the save claimed
        // success, 0 that it did not, and 3 that the rights could not be dropped.
        _exit(work() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(file.constData(), 0600);
    // A crash or status 3 says nothing about the save, so it ends the run and is not taken for an
    // answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        qFatal("the ordinary user's process failed");
    return WEXITSTATUS(status) == 1;
}

} // namespace

// Settings files are the user's: a program that changes one key changes that key's line and
// nothing else, and reads whatever a hand or another program left there.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" when absent
        // One sample mixes CR LF with bare LF, blanks around a key and its value, and a line
        // without an equals sign, so the rows below show that none of these disturbs its
        // neighbours.
        const QByteArray mixed = "; comment\r\n[set]\r\ntool=2\r\n  Pifu  =  3  \r\ngarbage line\r\n[SPVCN]\nVoice=7\n";
        QTest::newRow("CR LF") << mixed << "set"
                               << "tool"
                               << "2";
        QTest::newRow("spaces around") << mixed << "set"
                                       << "pifu"
                                       << "3";
        QTest::newRow("names in any case") << mixed << "spvcn"
                                           << "VOICE"
                                           << "7";
        QTest::newRow("garbage ignored") << mixed << "set"
                                         << "garbage line"
                                         << "<none>";
        QTest::newRow("missing section") << mixed << "quren"
                                         << "quit"
                                         << "<none>";
        QTest::newRow("missing key") << mixed << "set"
                                     << "quit"
                                     << "<none>";
        // Backslashes are plain characters here. A reader that takes them for escapes, as
        // QSettings does, would spoil Windows paths.
        QTest::newRow("backslashes kept") << QByteArray("[a]\npath=C:\\Program Files\\mozhi\n") << "a"
                                          << "path"
                                          << "C:\\Program Files\\mozhi";
        QTest::newRow("comma and semicolon kept") << QByteArray("[content]\nkey=ab,cd;ef\n") << "content"
                                                  << "key"
                                                  << "ab,cd;ef";
        QTest::newRow("quotes stripped") << QByteArray("[a]\nb=\"x y\"\n") << "a"
                                         << "b"
                                         << "x y";
        QTest::newRow("GBK text") << QByteArray("[contact]\nweb=") + gbkBytes(QStringLiteral("墨知官网")) + "\n"
                                  << "contact"
                                  << "web"
                                  << "墨知官网";
        // The same text as in the row above but in the other encoding, so the reader has to tell
        // from the bytes which one it has.
        QTest::newRow("UTF-8 text") << QByteArray("[contact]\nweb=墨知官网\n") << "contact"
                                    << "web"
                                    << "墨知官网";
        // A byte order mark left in place would become part of the first line, and the section [a]
        // would not be found.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[a]\nb=1\n") << "a"
                                    << "b"
                                    << "1";
        QTest::newRow("first of two wins") << QByteArray("[a]\nb=1\nb=2\n") << "a"
                                           << "b"
                                           << "1";
        QTest::newRow("no final line end") << QByteArray("[a]\nb=1") << "a"
                                           << "b"
                                           << "1";
        // A key above the first header belongs to no section and must not slip into the one that
        // follows.
        QTest::newRow("keys before any section") << QByteArray("b=1\n[a]\n") << "a"
                                                 << "b"
                                                 << "<none>";
        QTest::newRow("empty value") << QByteArray("[a]\nb=\n") << "a"
                                     << "b"
                                     << "";
    }
    void reading() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const std::optional<QString> v = IniFile::fromBytes(file).value(section, key);
        QCOMPARE(v.value_or(QStringLiteral("<none>")), expected);
    }

    void writingChangesOneLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The sample puts CR LF, a blank line between sections, a Windows path and GBK text in one
        // file, so a rewrite that normalises any of them shows up as a difference in bytes.
        const QByteArray user =
            "; my settings\r\n[set]\r\nPifu=3\r\ntool=1\r\n\r\n[other]\r\npath=C:\\Program Files\\mozhi\r\n"
            "name=" +
            gbkBytes(QStringLiteral("墨知大辞典")) + "\r\n";
        QTest::newRow("change a key") << user << "set"
                                      << "tool"
                                      << "2" << QByteArray(user).replace("tool=1", "tool=2");
        // Lookup ignores case, but the line keeps the spelling already in the file: asked for
        // "pifu", it still writes "Pifu=5".
        QTest::newRow("key keeps its spelling") << user << "SET"
                                                << "pifu"
                                                << "5" << QByteArray(user).replace("Pifu=3", "Pifu=5");
        // The new line goes right after the section's last key and before the blank line, so the
        // gap ahead of [other] stays. It also takes over the file's CR LF.
        QTest::newRow("new key ends its section")
            << user << "set"
            << "quit"
            << "1" << QByteArray(user).replace("tool=1\r\n", "tool=1\r\nquit=1\r\n");
        QTest::newRow("new section at the end") << user << "quren"
                                                << "noask"
                                                << "1" << user + "[quren]\r\nnoask=1\r\n";
        QTest::newRow("GBK file stays GBK")
            << user << "other"
            << "name"
            << "大辞典"
            << QByteArray(user).replace(gbkBytes(QStringLiteral("墨知大辞典")), gbkBytes(QStringLiteral("大辞典")));
        QTest::newRow("UTF-8 file stays UTF-8") << QByteArray("[a]\nb=墨\n") << "a"
                                                << "b"
                                                << "知" << QByteArray("[a]\nb=知\n");
        // The last line first gets the line end it lacked, otherwise the result would read
        // "b=1c=2".
        QTest::newRow("no final line end") << QByteArray("[a]\nb=1") << "a"
                                           << "c"
                                           << "2" << QByteArray("[a]\nb=1\nc=2\n");
        // With no line ends to copy, bare LF is used, and a new key is spelled as the caller gave
        // it.
        QTest::newRow("empty file") << QByteArray() << "spvcn"
                                    << "Voice"
                                    << "3" << QByteArray("[spvcn]\nVoice=3\n");
        // A line break inside a value would put "y" on a line of its own, where it would be read
        // as garbage or as another key. The CR LF pair becomes one space, not two.
        QTest::newRow("a value is one line") << QByteArray("[a]\n") << "a"
                                             << "b"
                                             << "x\r\ny" << QByteArray("[a]\nb=x y\n");
        QTest::newRow("comments and garbage stay") << QByteArray("[a]\n# note\njunk\nb=1\n") << "a"
                                                   << "b"
                                                   << "0" << QByteArray("[a]\n# note\njunk\nb=0\n");
    }
    void writingChangesOneLine() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniFile f = IniFile::fromBytes(before);
        f.setValue(section, key, value);
        QCOMPARE(f.bytes(), after);
        // Reading the result back proves that the new bytes still parse and that their encoding is
        // still recognised. The replacement affects just the row whose value holds a line break.
        QCOMPARE(IniFile::fromBytes(f.bytes()).value(section, key).value_or(QString()),
                 QString(value).replace("\r\n", " "));
    }

    // The program's writers go through the same editor: a start that stores one setting leaves
    // the user's file otherwise as it was.
    void settingsWritersKeepTheFile() {
        ProgramFolder folder;
        const QByteArray user = "; 我的设置\r\n[set]\r\ntool=1\r\npifu=2\r\n[spvcn]\r\nVoice=5\r\n";
        writeFile(ttsini::path(), user);
        QVERIFY(ttsini::writeInt(QStringLiteral("set"), QStringLiteral("tool"), 2));
        QCOMPARE(readFile(ttsini::path()), QByteArray(user).replace("tool=1", "tool=2"));
        // The fallback 0 differs from the stored 5, so the answer must come from the file. The
        // next line is the reverse: Rate is missing, so the fallback itself comes back.
        QCOMPARE(ttsini::readInt(QStringLiteral("SPVCN"), QStringLiteral("voice"), 0), 5);
        QCOMPARE(ttsini::readInt(QStringLiteral("spvcn"), QStringLiteral("Rate"), -3), -3);
    }

    // A settings file that is there but cannot be read keeps its settings: nothing writes over it,
    // and the user hears once that it could not be read.
    void anUnreadableFileIsNeverWritten() {
        Doubles& doubles = installDoubles();
        QTemporaryDir dir;
        const QString path = dir.filePath("tts.ini");
        // Several keys and sections are at stake: a load that came back empty and was then saved
        // would leave nothing but the one key just set.
        const QByteArray user = "[set]\ntool=1\npifu=3\n[spvcn]\nVoice=5\nRate=1\n[spvus]\nVoice=2\nRate=0\n";
        writeFile(path, user);
        // Both halves matter, here and on the next line: the save must report failure, and the old
        // contents must still be there.
        QVERIFY(!saveWithoutReading(path));
        QCOMPARE(readFile(path), user);

        // A folder in the file's place: read as empty, reported once, not replaced.
        const QString folderInPlace = dir.filePath("registry.ini");
        QVERIFY(QDir().mkpath(folderInPlace));
        // Each round loads and writes the same path, so six attempts must lead to a single
        // message.
        for (int i = 0; i < 3; ++i) {
            const IniFile f = IniFile::load(folderInPlace);
            QVERIFY(!f.readable());
            QVERIFY(!ini::write(folderInPlace, QStringLiteral("set"), QStringLiteral("tool"), QStringLiteral("2")));
        }
        QVERIFY(QFileInfo(folderInPlace).isDir());
        // Lets anything queued on the event loop run before the count, so a late message is seen
        // and a late duplicate is caught.
        QCoreApplication::processEvents();
        QCOMPARE(doubles.messages->texts().size(), 1);
        QVERIFY(doubles.messages->texts().first().startsWith(QStringLiteral("无法读取设置文件“")));
        QVERIFY(doubles.messages->texts().first().contains(QDir::toNativeSeparators(folderInPlace)));
        platform::reset();
    }

    // A write that fails is said once per file, with the file's name: a changed setting that will
    // not last is not lost silently.
    void aFailedWriteIsSaidOnce() {
        Doubles& doubles = installDoubles();
        QTemporaryDir dir;
        // With an ordinary file where the path needs a folder, the write fails for root as well,
        // which file modes would not achieve.
        writeFile(dir.filePath("plain"), "a file where a folder should be");
        const QString path = dir.filePath("plain/tts.ini");
        for (int i = 0; i < 3; ++i)
            QVERIFY(!ini::write(path, QStringLiteral("set"), QStringLiteral("pifu"), QString::number(i)));
        // A write to another file still succeeds after the failures, and it must add no message of
        // its own.
        QVERIFY(ini::write(dir.filePath("other.ini"), QStringLiteral("set"), QStringLiteral("pifu"), "1"));
        QCoreApplication::processEvents();
        QCOMPARE(doubles.messages->texts().size(), 1);
        QVERIFY(doubles.messages->texts().first().startsWith(QStringLiteral("无法保存设置文件“")));
        QVERIFY(doubles.messages->texts().first().contains(QDir::toNativeSeparators(path)));
        platform::reset();
    }

    void siteKeysAreReadWhole() {
        QTemporaryDir dir;
        writeFile(dir.filePath("site.ini"),
                  "[site]\nserver=https://example.org/\n[content]\nkey=ab,cd;ef\nliterature_key=x;y\n");
        const SiteSettings s = SiteSettings::load(SiteSettings::pathIn(dir.path()));
        // The trailing slash of the configured address is removed on loading, while the content
        // keys below keep their commas and semicolons.
        QCOMPARE(s.server, QStringLiteral("https://example.org"));
        QCOMPARE(s.keys.database, QStringLiteral("ab,cd;ef"));
        QCOMPARE(s.keys.literature, QStringLiteral("x;y"));
        // Without a file the settings fall back to the defaults of ContentKeys and not to empty
        // text.
        QCOMPARE(SiteSettings::load(dir.filePath("none.ini")).keys.database, ContentKeys().database);
    }

    void registryKeysAndValues() {
        ProgramFolder folder;
        QFile::remove(Registry::path()); // an empty registry, not one the program has run with
        using R = Registry::Root;
        const QString key = QStringLiteral("Software\\MoZhiKyt");
        QVERIFY(!Registry::keyExists(R::CurrentUser, key));
        Registry::createKey(R::CurrentUser, key + QStringLiteral("\\Skins"));
        QVERIFY(Registry::keyExists(R::CurrentUser, key)); // a key below makes it exist
        // The two roots are separate trees: what is made under one must not show under the other.
        QVERIFY(!Registry::keyExists(R::LocalMachine, key));
        QVERIFY(Registry::writeString(R::CurrentUser, key, QStringLiteral("first"), QStringLiteral("C:\\a b;c")));
        // An empty value name is allowed and addresses the key's own unnamed value, as in the
        // Windows registry.
        QVERIFY(Registry::writeString(R::CurrentUser, key, QString(), QStringLiteral("默认")));
        // No createKey comes before this, so writing a value has to bring its key into being.
        QVERIFY(Registry::writeString(R::CurrentUser, key + QStringLiteral("\\Run"), QStringLiteral("x"),
                                      QStringLiteral("1")));
        QCOMPARE(Registry::readString(R::CurrentUser, key, QStringLiteral("first")), QStringLiteral("C:\\a b;c"));
        QCOMPARE(Registry::readString(R::CurrentUser, key, QString()), QStringLiteral("默认"));
        QVERIFY(Registry::valueExists(R::CurrentUser, key, QStringLiteral("FIRST")));
        QVERIFY(!Registry::valueExists(R::CurrentUser, key, QStringLiteral("second")));
        // The subkeys come in the order they were made, "Skins" before "Run", not sorted. One was
        // created empty and the other through its value, and both count.
        QCOMPARE(Registry::subkeys(R::CurrentUser, key), (QStringList{"Skins", "Run"}));
        // Just the direct children are listed: "Software" has no values of its own, and the deeper
        // "Skins" and "Run" don't appear.
        QCOMPARE(Registry::subkeys(R::CurrentUser, QStringLiteral("Software")), QStringList{"MoZhiKyt"});

        // Changing one value changes one line.
        const QByteArray before = readFile(Registry::path());
        QVERIFY(Registry::writeString(R::CurrentUser, key, QStringLiteral("first"), QStringLiteral("2")));
        QCOMPARE(readFile(Registry::path()), QByteArray(before).replace("first=C:\\a b;c", "first=2"));
    }
};

MOZHI_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
