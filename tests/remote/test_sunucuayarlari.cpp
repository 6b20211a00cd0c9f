// Server addresses and deployment values with their overrides.

#include "remote/baglanti.h"
#include "remote/sunucuayarlari.h"

#include <QTest>

namespace {

// Reads the settings of a program started with `args` in an environment of
// NAME=value lines; answers the problems found.
QStringList yukle(const QStringList& args, const QStringList& ortam)
{
    // The environment starts empty, so only the NAME=value lines passed in reach the loader and
    // none of the test process's own variables do.
    QProcessEnvironment env;
    // section splits at the first '=' only, so "A=b=c" gives the name "A" and the value "b=c",
    // while a line without '=' becomes a name with an empty value.
    for (const QString& o : ortam)
        env.insert(o.section(u'=', 0, 0), o.section(u'=', 1));
    // The program name goes first, where argv[0] would be, so every entry of args is read as an
    // option after it.
    return DagitimAyarlariniYukle(QStringList{u"pelmora"_qs} + args, env);
}

} // namespace

// Every test here changes the process-wide deployment settings and the global address strings
// derived from them, so each one depends on cleanup to start again from the defaults.
class TestSunucuAyarlari : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after each test function and after each data row, so overrides loaded by
    // one row never reach the next.
    void cleanup() { DagitimAyarlariniAyarla(VarsayilanDagitimAyarlari()); }

    // No loader call is made here, so this checks the values the globals hold before any options
    // are read.
    void publicValuesHoldFromStart()
    {
        const TDagitimAyarlari v = VarsayilanDagitimAyarlari();
        QCOMPARE(SunucuAdresi, v.GenelSunucu);
        QCOMPARE(SunucuUrl, u"http://"_qs + v.GenelSunucu + u'/');
        QCOMPARE(WebAdresi, v.GenelSunucu);
        QCOMPARE(ResimUrl, SunucuUrl + u"resimgoster.ashx?id="_qs);
        // The default port is kept as text, "9090", and not as a number.
        QCOMPARE(SunucuPortu(), u"9090"_qs);
        QVERIFY(!v.LanSunucu.isEmpty() && !v.OfisIp.isEmpty() && !v.DisIpServisi.isEmpty() &&
                !v.IndirmeSunucusu.isEmpty());
    }

    void overrides_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("ortam");
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("port");
        // Only the host is given, so the URL is derived from it and the port stays at 9090.
        QTest::newRow("host only") << QStringList{u"--sunucu"_qs, u"127.0.0.1"_qs} << QStringList()
                                   << u"127.0.0.1"_qs << u"http://127.0.0.1/"_qs << u"9090"_qs;
        QTest::newRow("equals form")
            << QStringList{u"--sunucu=localhost"_qs, u"--port=19090"_qs,
                           u"--web=http://127.0.0.1:8080"_qs}
            << QStringList() << u"localhost"_qs << u"http://127.0.0.1:8080/"_qs << u"19090"_qs;
        // With no arguments, PELMORA_SUNUCU and PELMORA_PORT give the host and the port.
        QTest::newRow("environment")
            << QStringList()
            << QStringList{u"PELMORA_SUNUCU=10.1.1.1"_qs, u"PELMORA_PORT=7000"_qs}
            << u"10.1.1.1"_qs << u"http://10.1.1.1/"_qs << u"7000"_qs;
        // The port is given both ways and the command line wins, 7001 over 7000. The host comes
        // only from the environment and still applies.
        QTest::newRow("command line wins")
            << QStringList{u"--port"_qs, u"7001"_qs}
            << QStringList{u"PELMORA_PORT=7000"_qs, u"PELMORA_SUNUCU=a.b"_qs} << u"a.b"_qs
            << u"http://a.b/"_qs << u"7001"_qs;
        // Options the loader does not know, including one with no value after it, raise no error
        // and change nothing. The expected URL is the default web address.
        QTest::newRow("unknown options left alone")
            << QStringList{u"-platform"_qs, u"offscreen"_qs, u"--device-id"_qs}
            << QStringList() << VarsayilanDagitimAyarlari().GenelSunucu
            << VarsayilanDagitimAyarlari().GenelWebAdresi() << u"9090"_qs;
    }
    // Each row must load without an error. A TBaglanti built afterwards must then report the same
    // host and port through its HostName and Port parameters.
    void overrides()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, ortam);
        const QStringList hatalar = yukle(args, ortam);
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(u'\n')));
        QTEST(SunucuAdresi, "sunucu");
        // WebAdresi is checked against the "sunucu" column, so it follows a host override and not
        // the --web value.
        QTEST(WebAdresi, "sunucu");
        QTEST(SunucuUrl, "url");
        QTEST(SunucuPortu(), "port");
        // The connection is built after the load, so its parameters reflect the settings now in
        // force.
        TBaglanti b;
        QTEST(b.Param(u"HostName"), "sunucu");
        QTEST(b.Param(u"Port"), "port");
    }

    void tlsOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("ortam");
        QTest::addColumn<QString>("rest"); // the connection's REST base
        QTest::addColumn<QString>("url");  // SunucuUrl
        QTest::addColumn<QString>("ca");
        QTest::newRow("https address")
            << QStringList{u"--sunucu"_qs, u"https://b2b.ornek.com.tr:9443"_qs, u"--tls-ca=/etc/ca.pem"_qs}
            << QStringList() << u"https://b2b.ornek.com.tr:9443/datasnap/rest/"_qs
            << u"https://b2b.ornek.com.tr/"_qs << u"/etc/ca.pem"_qs;
        // A bare --tls turns TLS on for a plain host, and the REST port stays at the default 9090.
        QTest::newRow("switch") << QStringList{u"--tls"_qs, u"--sunucu"_qs, u"10.0.0.5"_qs} << QStringList()
                                << u"https://10.0.0.5:9090/datasnap/rest/"_qs << u"https://10.0.0.5/"_qs
                                << QString();
        QTest::newRow("http address sets the port only")
            << QStringList{u"--sunucu=http://10.0.0.5:7000/"_qs} << QStringList()
            << u"http://10.0.0.5:7000/datasnap/rest/"_qs << u"http://10.0.0.5/"_qs << QString();
        // PELMORA_TLS=1 and PELMORA_TLS_CA do through the environment what --tls and --tls-ca do.
        QTest::newRow("environment") << QStringList()
                                     << QStringList{u"PELMORA_TLS=1"_qs, u"PELMORA_SUNUCU=a.b"_qs,
                                                    u"PELMORA_TLS_CA=ca.pem"_qs}
                                     << u"https://a.b:9090/datasnap/rest/"_qs << u"https://a.b/"_qs << u"ca.pem"_qs;
        // --tls=0 on the command line overrides PELMORA_TLS=1 from the environment.
        QTest::newRow("switched off") << QStringList{u"--tls=0"_qs, u"--sunucu=a.b"_qs}
                                      << QStringList{u"PELMORA_TLS=1"_qs} << u"http://a.b:9090/datasnap/rest/"_qs
                                      << u"http://a.b/"_qs << QString();
    }
    void tlsOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, ortam);
        const QStringList hatalar = yukle(args, ortam);
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(u'\n')));
        TBaglanti b;
        QTEST(b.RestAdresi(), "rest");
        QTEST(SunucuUrl, "url");
        QTEST(DagitimAyarlari().TlsCa, "ca");
        // A clone of a fresh connection must build the same REST base, so the clone picks up the
        // TLS scheme and the port too.
        QCOMPARE(TBaglanti().CloneConnection()->RestAdresi(), b.RestAdresi());
    }

    void officeNetworkSwitchesToLanValues()
    {
        QProcessEnvironment env;
        env.insert(u"PELMORA_SUNUCU_LAN"_qs, u"192.168.5.5"_qs);
        env.insert(u"PELMORA_OFIS_IP"_qs, u"85.1.2.3"_qs);
        // The LAN host comes from the environment and the LAN web address from the command line.
        // The outside-IP service and the download server are given once with a trailing slash and
        // once without.
        QVERIFY(DagitimAyarlariniYukle({u"pelmora"_qs, u"--web-lan"_qs, u"http://192.168.5.5:81/"_qs,
                                        u"--dis-ip"_qs, u"http://127.0.0.1:5000/"_qs,
                                        u"--indirme"_qs, u"http://127.0.0.1:5001"_qs},
                                       env)
                    .isEmpty());
        QCOMPARE(DagitimAyarlari().DisIpServisi, u"http://127.0.0.1:5000"_qs);
        QCOMPARE(DagitimAyarlari().IndirmeSunucusu, u"http://127.0.0.1:5001"_qs);
        QVERIFY(OfisAgindaMi(u" 85.1.2.3 "_qs));
        QVERIFY(!OfisAgindaMi(u"85.1.2.4"_qs));
        QVERIFY(!OfisAgindaMi(QString()));
        // The web address is saved here to show that switching to the LAN values leaves it alone.
        const QString web = WebAdresi;
        // Switching to LAN changes the host and SunucuUrl to the LAN values. ResimUrl is rebuilt
        // from the new URL.
        LanAdresleriKur();
        QCOMPARE(SunucuAdresi, u"192.168.5.5"_qs);
        QCOMPARE(SunucuUrl, u"http://192.168.5.5:81/"_qs);
        QCOMPARE(ResimUrl, u"http://192.168.5.5:81/resimgoster.ashx?id="_qs);
        QCOMPARE(WebAdresi, web);
        // Clearing empties all four global address strings at once.
        AdresleriTemizle();
        QVERIFY(SunucuAdresi.isEmpty() && SunucuUrl.isEmpty() && WebAdresi.isEmpty() &&
                ResimUrl.isEmpty());
    }

    void badValuesAreReportedAndIgnored_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("port text") << QStringList{u"--port"_qs, u"abc"_qs};
        // 70000 lies above the largest TCP port, 65535.
        QTest::newRow("port range") << QStringList{u"--port=70000"_qs};
        QTest::newRow("missing value") << QStringList{u"--sunucu"_qs};
        QTest::newRow("web not http") << QStringList{u"--web=ftp://x/"_qs};
        // Only three octets are given, so this is not a full IPv4 address.
        QTest::newRow("office ip") << QStringList{u"--ofis-ip=1.2.3"_qs};
        QTest::newRow("host with space") << QStringList{u"--sunucu=a b"_qs};
        // A server address may carry a scheme and a port but not a path.
        QTest::newRow("address with a path") << QStringList{u"--sunucu=https://a.b:9443/yol"_qs};
        QTest::newRow("address of another scheme") << QStringList{u"--sunucu=ftp://a.b"_qs};
        QTest::newRow("tls value") << QStringList{u"--tls=belki"_qs};
    }
    // Each bad value must give exactly one error. The port and the host must keep their defaults
    // afterwards, so a rejected value is not partly applied.
    void badValuesAreReportedAndIgnored()
    {
        QFETCH(QStringList, args);
        const QStringList hatalar =
            DagitimAyarlariniYukle(QStringList{u"pelmora"_qs} + args, QProcessEnvironment());
        QCOMPARE(hatalar.size(), 1);
        QCOMPARE(SunucuPortu(), u"9090"_qs);
        QCOMPARE(SunucuAdresi, VarsayilanDagitimAyarlari().GenelSunucu);
    }

    void helpListsEveryOption()
    {
        const QString y = DagitimSecenekleriYardimi();
        // The trailing spaces in "--sunucu ", "--web " and "--tls " stop these from matching only
        // as prefixes of "--sunucu-lan", "--web-lan" and "--tls-ca".
        for (const char* o : {"--sunucu ", "--sunucu-lan", "--port", "--web ", "--web-lan",
                              "--ofis-ip", "--dis-ip", "--indirme", "--tls ", "--tls-ca"})
            QVERIFY2(y.contains(QLatin1String(o)), o);
    }
};

// A QCoreApplication-based main is generated, so the tests need no display.
QTEST_GUILESS_MAIN(TestSunucuAyarlari)
#include "test_sunucuayarlari.moc"
