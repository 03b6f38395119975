/*
 * Everything happens in the constructor, in a fixed order: find the program, borrow a free port
 * from a throwaway listener, write the configuration into the temporary folder, start the process,
 * and then poll that port until it accepts a connection. The first step that fails sets the skip
 * reason and returns, so an empty skipReason() means the proxy answers on port(). The destructor
 * stops the process, gently first and then by force. Copying is disabled because the object owns
 * the process and its folder.
 */
#pragma once

// A real HTTP proxy for the tests: tinyproxy on 127.0.0.1 with Basic authentication, started
// in the foreground with a configuration in a temporary folder. Where tinyproxy is missing or
// does not come up, skipReason() says why and the tests skip.

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class TinyProxy
{
  public:
    TinyProxy(const QString& user, const QString& password)
    {
        const QString program = QStandardPaths::findExecutable(
            QStringLiteral("tinyproxy"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
        if (program.isEmpty()) {
            m_skipReason = QStringLiteral("tinyproxy is not installed");
            return;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_skipReason = QStringLiteral("no free port");
            return;
        }
        // The port number is read before the probe closes; closing it frees the port for tinyproxy
        // to bind.
        m_port = probe.serverPort();
        probe.close();
        const QString conf = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) {
            m_skipReason = QStringLiteral("cannot write the configuration");
            return;
        }
        f.write(QStringLiteral("Port %1\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\n"
                               "BasicAuth %2 %3\nLogLevel Info\n")
                    .arg(m_port)
                    .arg(user, password)
                    .toUtf8());
        f.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // -d keeps tinyproxy in the foreground, so QProcess holds the proxy itself and the
        // destructor can stop it; merged channels let the final readAll() return its whole log.
        m_process.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), conf});
        if (!m_process.waitForStarted(5000)) {
            m_skipReason = QStringLiteral("tinyproxy did not start");
            return;
        }
        QElapsedTimer t;
        t.start();
        // A started process may not listen yet: each round tries a connection for up to 200 ms,
        // stops early once the process has exited, and waits 50 ms with events running, for five
        // seconds at most.
        while (t.elapsed() < 5000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            if (s.waitForConnected(200))
                return;
            if (m_process.state() != QProcess::Running)
                break;
            QTest::qWait(50);
        }
        m_skipReason = QStringLiteral("tinyproxy does not listen: ") +
                       QString::fromLocal8Bit(m_process.readAll());
    }
    ~TinyProxy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    QString skipReason() const { return m_skipReason; }
    quint16 port() const { return m_port; }

  private:
    QString m_skipReason;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
