#pragma once
// A fresh store for one test: a file in a temporary folder or, when
// PELMORA_TEST_PG names a PostgreSQL cluster (scripts/pgkume), a new
// database on it, dropped when the object goes.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <stdexcept>

namespace test {

inline QString pgKumesi()
{
    return qEnvironmentVariable("PELMORA_TEST_PG");
}

class TestDeposu {
public:
    explicit TestDeposu(const QString& ad = QStringLiteral("magaza"))
    {
        const QString kume = pgKumesi();
        if (kume.isEmpty()) {
            m_adres = m_dizin.filePath(ad + QStringLiteral(".db"));
            return;
        }
        static std::atomic<int> sayac{0};
        m_veritabani = QStringLiteral("t%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(++sayac)
                           .arg(QRandomGenerator::global()->generate() % 100000);
        yonet(QStringLiteral("CREATE DATABASE %1").arg(m_veritabani));
        QUrl u(kume);
        u.setPath(u'/' + m_veritabani);
        m_adres = u.toString();
    }
    ~TestDeposu()
    {
        if (!m_veritabani.isEmpty()) {
            try {
                yonet(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_veritabani));
            } catch (const std::exception&) {
            }
        }
    }
    TestDeposu(const TestDeposu&) = delete;
    TestDeposu& operator=(const TestDeposu&) = delete;

    // What the server's --db takes.
    const QString& adres() const { return m_adres; }
    bool pg() const { return !m_veritabani.isEmpty(); }
    // A folder for the test's other files.
    QString dosyaYolu(const QString& ad) const { return m_dizin.filePath(ad); }

    // Runs a statement on the cluster's own database.
    static void yonet(const QString& sql)
    {
        const QUrl u(pgKumesi());
        const QString ad = QStringLiteral("test-yonetim");
        {
            QSqlDatabase db = QSqlDatabase::contains(ad) ? QSqlDatabase::database(ad, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ad);
            db.setHostName(u.host());
            db.setPort(u.port(5432));
            db.setUserName(u.userName());
            db.setPassword(u.password());
            db.setDatabaseName(u.path().mid(1));
            if (!db.isOpen() && !db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw std::runtime_error(q.lastError().text().toStdString());
        }
    }

private:
    QTemporaryDir m_dizin;
    QString m_adres;
    QString m_veritabani;
};

} // namespace test
