// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the caller's voice through SAPI, and the window with the
// caller switched on as --caller does, under Wine. Wine's SAPI lists one
// voice of no language, with no speech engine behind it, so the cases add
// voices to the registry as a voice's installer would (run by
// check_caller.sh in a Wine prefix of its own); whatever they find, Wine
// cannot speak with it.
#include <windows.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "caller.h"
#include "caller_notice.h"
#include "voice.h"
#include "window_driver.h"

namespace {

using Status = terkolo::Voice::Status;

const QString kClassic = QStringLiteral("SOFTWARE\\Microsoft\\Speech\\Voices");
const QString kOneCore = QStringLiteral("SOFTWARE\\Microsoft\\Speech_OneCore\\Voices");

const wchar_t* wide(const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); }

// A voice in one of the lists SAPI reads, there while this lives.
class InstalledVoice {
 public:
  // category empty: nothing added.
  InstalledVoice(const QString& category, const QString& language) {
    if (category.isEmpty()) return;
    key_ = category + QStringLiteral("\\Tokens\\TerkoloTest");
    const QString attributes = key_ + QStringLiteral("\\Attributes");
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(attributes), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return;
    const std::wstring value = language.toStdWString();
    made_ =
        RegSetValueExW(key, L"Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  InstalledVoice(const InstalledVoice&) = delete;
  InstalledVoice& operator=(const InstalledVoice&) = delete;
  ~InstalledVoice() {
    if (!key_.isEmpty()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, wide(key_));
  }
  bool ok() const { return key_.isEmpty() || made_; }

 private:
  QString key_;
  bool made_ = false;
};

// What the calls cost the thread that makes them, in milliseconds.
constexpr qint64 kAtOnceMs = 500;

}  // namespace

class TestWindowsCaller : public QObject {
  Q_OBJECT

 private slots:
  // A Czech voice from SAPI's own list or from Windows' speech packs, and
  // nothing else; speech that then fails is reported, and no call waits.
  void voiceFindsCzechOnly_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::newRow("Wine's own voice only") << QString() << QString() << int(Status::NoCzechVoice);
    QTest::newRow("an English voice")
        << kClassic << QStringLiteral("409") << int(Status::NoCzechVoice);
    QTest::newRow("a Czech SAPI voice") << kClassic << QStringLiteral("405") << int(Status::Ready);
    QTest::newRow("a Czech speech-pack voice")
        << kOneCore << QStringLiteral("405") << int(Status::Ready);
  }
  void voiceFindsCzechOnly() {
    QFETCH(QString, category);
    QFETCH(QString, language);
    QFETCH(int, status);
    const InstalledVoice installed(category, language);
    QVERIFY(installed.ok());
    int broken = 0;
    const auto voice = terkolo::makeVoice([&broken] { ++broken; });
    QCOMPARE(int(voice->status()), status);

    QElapsedTimer timer;
    timer.start();
    voice->say(QStringLiteral("Šedesát bodů. Zbývá sto čtyřicet. Hází pé en."));
    QVERIFY2(timer.elapsed() < kAtOnceMs, qPrintable(QString::number(timer.elapsed())));
    timer.restart();
    voice->stop();
    QVERIFY2(timer.elapsed() < kAtOnceMs, qPrintable(QString::number(timer.elapsed())));
    // Only a voice that was ready tries to speak, and Wine's then fails.
    QCOMPARE(broken, status == int(Status::Ready) ? 1 : 0);
  }

  // COM as the thread had it before the voice: the voice's own start undone,
  // the thread's own left alone, whichever apartment it was in.
  void comOfTheThreadKept_data() {
    QTest::addColumn<int>("before");  // -1: no COM on the thread yet
    QTest::addColumn<qint64>("after");
    QTest::newRow("no COM yet") << -1 << qint64(S_OK);
    QTest::newRow("single-threaded, as Qt's windows platform")
        << int(COINIT_APARTMENTTHREADED) << qint64(S_FALSE);
    QTest::newRow("multithreaded") << int(COINIT_MULTITHREADED) << qint64(RPC_E_CHANGED_MODE);
  }
  void comOfTheThreadKept() {
    QFETCH(int, before);
    QFETCH(qint64, after);
    Status status = Status::Ready;
    HRESULT probe = E_FAIL;
    std::thread([&] {
      const bool own = before >= 0 && SUCCEEDED(CoInitializeEx(nullptr, DWORD(before)));
      status = terkolo::makeVoice({})->status();
      // How COM stands once the voice is gone: S_OK only if it had ended.
      probe = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (SUCCEEDED(probe)) CoUninitialize();
      if (own) CoUninitialize();
    }).join();
    QCOMPARE(int(status), int(Status::NoCzechVoice));
    QCOMPARE(qint64(probe), after);
  }

  // The window with the caller on, as --caller starts it: the caller says
  // once why it is silent and goes off, and the game plays on.
  void windowPlaysOnWithoutSpeech_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no Czech voice")
        << QString() << QStringLiteral("Hlasatel nemluví: chybí český hlas");
    QTest::newRow("a Czech voice Wine cannot speak with")
        << kClassic << QStringLiteral("Hlasatel nemluví: řeč selhala");
  }
  void windowPlaysOnWithoutSpeech() {
    QFETCH(QString, category);
    QFETCH(QString, shown);
    const InstalledVoice installed(category, QStringLiteral("405"));
    QVERIFY(installed.ok());
    std::unique_ptr<TMain> m;
    QVERIFY(driver::openWindow(m));
    QSignalSpy states(&m->caller(), &terkolo::Caller::stateShown);
    m->caller().setOn(true);
    QTRY_VERIFY(!m->caller().isOn());
    const auto* notice = m->findChild<terkolo::CallerNotice*>(QStringLiteral("CallerNotice"));
    QVERIFY(notice && notice->isVisible());
    qInfo().noquote() << "the caller under Wine:" << notice->text();
    QCOMPARE(notice->text(), shown);
    QCOMPARE(states.size(), 2);
    QCOMPARE(states.last().first().toString(), shown);

    driver::click(m->RadioButton2);
    for (const QString& p : {QStringLiteral("A"), QStringLiteral("B")}) driver::addPlayer(*m, p);
    driver::click(m->Button3);
    QCOMPARE(m->sum(1)->text(), QStringLiteral("200"));
    QCOMPARE(driver::play(*m, QStringLiteral("20 20 20")), QString());
    QCOMPARE(m->sum(1)->text(), QStringLiteral("140"));
    QCOMPARE(m->findChildren<QMessageBox*>().size(), 0);
    QCOMPARE(states.size(), 2);  // said once
  }
};

QTEST_MAIN(TestWindowsCaller)
#include "test_windows_caller.moc"
