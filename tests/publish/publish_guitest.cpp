// "Update Website" in the real main window against a loopback FTP server, and the two buttons that
// open web pages, with the browser replaced by an intercepted URL handler. What the upload sends and
// reports is proven in serverstand_test.cpp; here only what the window adds.
#include "publish/upload.h"
#include "ui/uploadfortschritt.h"
#include "ui/velmarodlg.h"

#include "../support/guihelpers.h"
#include "../support/sicherserver.h"
#include "../support/testdaten.h"
#include "../support/updateabwarten.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QUrl>

using namespace velmaro;
using namespace velmaro::test;

// Stands in for the browser.
class Browser : public QObject {
    Q_OBJECT
public:
    QStringList geoeffnet;
public slots:
    void oeffnen(const QUrl& url) { geoeffnet << url.toString(QUrl::FullyEncoded); }
};

class PublishTest : public QObject {
    Q_OBJECT
    Browser m_browser;

private slots:
    void init() {
        m_browser.geoeffnet.clear();
        for (const QString& schema : {QStringLiteral("http"), QStringLiteral("https")})
            QDesktopServices::setUrlHandler(schema, &m_browser, "oeffnen");
    }
    void cleanup() {
        for (const QString& schema : {QStringLiteral("http"), QStringLiteral("https")})
            QDesktopServices::unsetUrlHandler(schema);
    }

    void updateScheitertLaeuftNebenDemFensterLaesstSichAbbrechenUndGelingt() {
        // One connection at a time, so the files go one after another and a cancel finds some left.
        FtpServer server("--delay 0.4 --max-cons-per-ip 1");
        TempDir dir;
        ArtikelDateiSchreiben(dir.path(), 3, "5");
        writeFile(dir / "data/ftpconfig.bit",
                  "Seite\r\n" + server.adresse() + "\r\n" + kFtpBenutzer + "\r\nvertippt");
        VelmaroDlg dlg(dir.path());
        dlg.show();
        const auto klicken = [&] { QTest::mouseClick(dlg.m_btnUpdate, Qt::LeftButton); };
        // An open message box holds back what the upload reports after it.
        QStringList boxenMitZeile;
        setMeldungsHook([&](const Nachricht& n) {
            QTest::qWait(200);
            boxenMitZeile << n.titel + u' ' + dlg.m_ereignis->text();
            return Antwort::Ok;
        });
        QVERIFY(UpdateAbwarten(dlg, klicken));
        QCOMPARE(boxenMitZeile, QStringList(QStringLiteral("Fehler ") +
                                            QString::fromUtf8(EreignisText(Ereignisart::Verbindungsaufbau))));
        MeldungsRekorder boxen;
        QCOMPARE(
            dlg.m_ereignis->text(),
            QStringLiteral("Daten konnten nicht übertragen werden!\nÜberprüfen Sie Ihre Internetverbindung"));
        QVERIFY(dlg.m_btnUpdate->isEnabled());

        // Corrected, the next click goes through without a restart. The window answers while the
        // files go out: the progress dialog counts them; the editing controls are locked meanwhile.
        dlg.m_zustand.m_ftp.passwort = kFtpPasswort;
        boxen.leeren();
        QSignalSpy ende(&dlg, &VelmaroDlg::uploadBeendet);
        klicken();
        QVERIFY(dlg.m_fortschritt && dlg.m_fortschritt->isVisible());
        QTRY_VERIFY(dlg.m_fortschritt->m_zaehler->text().startsWith(QStringLiteral("1 von 7 Dateien")));
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.m_editor.m_listeArtikel, dlg.m_editor.m_btnNeu,
                                                          dlg.m_btnUpdate, dlg.m_comboProSeite})
            QVERIFY(!w->isEnabled());

        // "Abbrechen" stops before the next file; the report names exactly the files not on the server.
        QTest::mouseClick(dlg.m_fortschritt->m_btnAbbrechen, Qt::LeftButton);
        QVERIFY(ende.wait(20000));
        const QString bericht = boxen.texte().last();
        QVERIFY2(bericht.contains(QStringLiteral("auf Ihren Wunsch abgebrochen")), qPrintable(bericht));
        for (const std::string& name : SeitenDateien(1, 3))
            QCOMPARE(bericht.contains(QString::fromStdString(name)),
                     !std::filesystem::exists(server.wurzel() / "data" / name));
        QVERIFY(dlg.m_ereignis->text().startsWith(QStringLiteral("Nicht alle Dateien wurden übertragen!")));
        QVERIFY(dlg.m_btnUpdate->isEnabled() && dlg.m_editor.m_listeArtikel->isEnabled());

        // The next click sends the rest.
        boxen.leeren();
        QVERIFY(UpdateAbwarten(dlg, klicken));
        QVERIFY2(boxen.nachrichten().isEmpty(), qPrintable(boxen.texte().join(QLatin1Char('\n'))));
        QVERIFY(dlg.m_ereignis->text().startsWith(QStringLiteral("Daten wurden erfolgreich übertragen!")));
        for (const std::string& name : SeitenDateien(1, 3))
            QVERIFY(std::filesystem::exists(server.wurzel() / "data" / name));

        // Esc and "Ja" while an article's pages go out: the upload stops, then the window closes.
        dlg.m_zustand.m_artikelListe.addTail({DateTime::fromParts(2005, 3, 9, 8), "Neu", "Text"});
        boxen.naechsteAntwort(Antwort::Ja);
        klicken();
        QTRY_VERIFY(dlg.m_fortschritt->m_zaehler->text().startsWith(QStringLiteral("1 von")));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(ende.wait(20000));
        QTRY_VERIFY(!dlg.isVisible());
    }

    // Closed while a transfer hangs, the window ends at once: every connection gives up, and the
    // record does not claim the file cut short.
    void schliessenWaehrendEineUebertragungHaengt() {
        // The first file goes over the first connection, a later one mostly over another.
        for (const std::string datei : {"style.css", "inhalt1.php"}) {
            FtpServer server("--stall " + datei);
            TempDir dir;
            ArtikelDateiSchreiben(dir.path(), 3, "5");
            writeFile(dir / "data/ftpconfig.bit",
                      "Seite\r\n" + server.adresse() + "\r\n" + kFtpBenutzer + "\r\n" + kFtpPasswort);
            MeldungsRekorder boxen;
            auto dlg = std::make_unique<VelmaroDlg>(dir.path());
            QTest::mouseClick(dlg->m_btnUpdate, Qt::LeftButton);
            const auto haengt = [&] {
                const auto b = server.befehle();
                return std::find(b.begin(), b.end(), "STOR " + datei) != b.end();
            };
            QTRY_VERIFY_WITH_TIMEOUT(haengt(), 20000);
            QElapsedTimer zeit;
            zeit.start();
            dlg.reset();
            QVERIFY2(zeit.elapsed() < 3000, qPrintable(QString::number(zeit.elapsed())));
            QVERIFY(readFile(dir / "data/uebertragen.bit").find(datei) == std::string::npos);
        }
    }

    // The upload asks in the window whether to trust an unknown certificate, and waits for the
    // answer: "Nein" sends nothing, "Ja" records the certificate and sends.
    void uploadFragtObDemZertifikatVertrautWird() {
        TempDir dir;
        const auto zert = ZertifikatErzeugen(dir.path(), "server");
        SicherServer server(zert);
        ArtikelDateiSchreiben(dir.path(), 1, "5");
        writeFile(dir / "data/ftpconfig.bit",
                  "Seite\r\n" + server.adresse() + "\r\n" + kFtpBenutzer + "\r\n" + kFtpPasswort);
        MeldungsRekorder boxen;
        VelmaroDlg dlg(dir.path());
        for (const Antwort antwort : {Antwort::Nein, Antwort::Ja}) {
            boxen.leeren();
            boxen.naechsteAntwort(antwort);
            QVERIFY(UpdateAbwarten(dlg, [&] { QTest::mouseClick(dlg.m_btnUpdate, Qt::LeftButton); }));
            QCOMPARE(boxen.nachrichten().value(0).titel, QStringLiteral("Server unbekannt"));
            QCOMPARE(std::filesystem::exists(server.wurzel() / "data/artikel1.php"), antwort == Antwort::Ja);
        }
        QVERIFY(readFile(dir / "data/vertrauen.bit").find(zert.fingerabdruck) != std::string::npos);
    }

    // Without the site's address: for "ftp://" without port or user the address without its first
    // six characters; for every other form the upload takes the host alone, never a port. No user
    // or password ever goes to the browser, nor another scheme. The site's address, set, wins; a
    // slash is added where it lacks one. Else the message.
    void kontrollseite() {
        TempDir dir;
        MeldungsRekorder boxen;
        VelmaroDlg dlg(dir.path());
        const char* const kKeinServer = "FTP-Adresse fehlt oder nennt keinen Server";
        for (const auto& [ftp, website, basis] :
             {std::tuple{"ftp://beispiel.de", "", "http://beispiel.de/"},
              {"beispiel.de:2121", "", "http://beispiel.de/"},
              {"ftps://beispiel.de", "", "http://beispiel.de/"},
              {"sftp://beispiel.de:22", "", "http://beispiel.de/"},
              {"ftp://ich:geheim@beispiel.de", "", kKeinServer},
              {"http://beispiel.de", "", kKeinServer},
              {"ftp://beispiel.de", "https://www.beispiel.de/verein", "https://www.beispiel.de/verein/"},
              {"", "http://www.beispiel.de:8080", "http://www.beispiel.de:8080/"},
              {"ftp://beispiel.de", "ftp://beispiel.de", "keine http- oder https-Adresse"}}) {
            const QString fall = QString::fromUtf8(ftp) + u' ' + QString::fromUtf8(website),
                          b = QString::fromUtf8(basis);
            const bool fehler = !b.contains(QStringLiteral("://"));
            boxen.leeren();
            m_browser.geoeffnet.clear();
            dlg.m_zustand.m_ftp = {"", ftp, "", "", website};
            QTest::mouseClick(dlg.m_btnKontrollseite, Qt::LeftButton);
            const QStringList seite{b + QStringLiteral("news.php?sitename=data/inhalt1.php")};
            QVERIFY2(m_browser.geoeffnet == (fehler ? QStringList() : seite), qPrintable(fall));
            QVERIFY2(boxen.nachrichten().size() == (fehler ? 1 : 0), qPrintable(fall));
            QVERIFY2(!fehler || (boxen.nachrichten()[0].titel == QStringLiteral("Fehler") &&
                                 boxen.texte()[0].contains(b)),
                     qPrintable(fall));
        }
    }

    // Without a browser the button says so.
    void ohneBrowser() {
        TempDir dir;
        MeldungsRekorder boxen;
        VelmaroDlg dlg(dir.path());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        dlg.m_zustand.m_ftp.adresse = "ftp://beispiel.de";
        boxen.leeren();
        QTest::mouseClick(dlg.m_btnKontrollseite, Qt::LeftButton);
        QVERIFY(boxen.texte().value(0).startsWith(
            QStringLiteral("Es konnte kein Browser gestartet werden, um http://beispiel.de/news.php")));
    }
};

QTEST_MAIN(PublishTest)
#include "publish_guitest.moc"
