#include "update/HTTPSocket.h"
#include "support/Files.h"
#include "support/ScriptedServer.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// What one socket's signals said, a line each.
struct Log {
    explicit Log(HTTPSocket& socket) {
        QObject::connect(&socket, &HTTPSocket::Connected, [this] { lines << "Connected"; });
        QObject::connect(&socket, &HTTPSocket::HeadersReceived, [this](const InternetHeaders&, int status) {
            lines << "Headers " + number(status);
        });
        QObject::connect(&socket, &HTTPSocket::PageReceived,
                         [this](const QString&, int status, const InternetHeaders&, const QByteArray& page) {
                             end("Page " + number(status) + ' ' + page.left(20));
                         });
        QObject::connect(&socket, &HTTPSocket::Error, [this](int code) { end("Error " + number(code)); });
    }
    static QByteArray number(int n) { return QByteArray::number(n); }
    void end(const QByteArray& line) { lines << line, done = true; }
    bool waitDone() {
        return QTest::qWaitFor([this] { return done; }, 15000);
    }

    QByteArrayList lines;
    bool done = false;
};

ScriptedServer::Script ok(const QByteArray& status, const QByteArrayList& headers, const QByteArray& body) {
    return ScriptedServer::reply(httpResponse(status, headers, body));
}

// Sends the head, then the filler again and again until the client goes.
ScriptedServer::Script endless(const QByteArray& head, const QByteArray& filler) {
    return [=](ScriptedConnection& connection, const QByteArray&) {
        for (bool open = connection.send(head); open;) {
            open = connection.send(filler);
        }
    };
}

TEST(HttpRequest, DefaultsPostAndClearedHeadersGoOutExactly) {
    ScriptedServer server({ok("HTTP/1.0 200 OK", {}, "ok")});
    HTTPSocket socket;
    EXPECT_EQ(socket.Get(server.url("/a?b=c%20d&e"), 5), "ok");
    socket.SetFormData(HTTPSocket::FormData{{"x", "1 2"}, {"y&", "="}});
    EXPECT_EQ(socket.Post(server.url("/form"), 5), "ok");
    socket.Get(server.url(""), 5); // the post content has gone with its headers
    socket.SetRequestHeader("Accept", "");
    socket.SetRequestHeader("X-Test", "1");
    socket.Get(server.url("/h"), 5);
    socket.ClearRequestHeaders();
    socket.Get(server.url("/bare"), 5);
    EXPECT_EQ(socket.ErrorCode(), 0);
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
    const QByteArray accept = "Accept: */*\r\nAccept-Language: en\r\n" + host;
    EXPECT_EQ(
        server.requests(),
        (std::vector<QByteArray>{"GET /a?b=c%20d&e HTTP/1.0\r\n" + accept + "\r\n",
                                 "POST /form HTTP/1.0\r\n" + accept +
                                     "Content-type: application/x-www-form-urlencoded\r\n"
                                     "Content-length: 14\r\n\r\nx=1+2&y%26=%3D",
                                 "GET / HTTP/1.0\r\n" + accept + "\r\n",
                                 "GET /h HTTP/1.0\r\nAccept-Language: en\r\n" + host + "X-Test: 1\r\n\r\n",
                                 "GET /bare HTTP/1.0\r\n" + host + "\r\n"}));
}

TEST(HttpResponse, LfOnlyHeadersPiecesAndHeadWhateverTheServerSends) {
    ScriptedServer server(
        {ScriptedServer::reply(
             httpResponse("HTTP/1.1 404 Not Found", {"X-Twice: a", "x-twice: b"}, "body\n\nrest", "\n")),
         [](ScriptedConnection& connection, const QByteArray&) {
             connection.send(httpResponse("HTTP/1.0 200 OK", {"A: 1", "B: two"}, "payload"), 1, 2ms);
         },
         ok("HTTP/1.0 200 OK", {"Content-Length: 7"}, "no body")});
    HTTPSocket socket;
    Log log(socket);
    socket.Get(server.url());
    ASSERT_TRUE(log.waitDone());
    EXPECT_EQ(log.lines, (QByteArrayList{"Connected", "Headers 404", "Page 404 body\n\nrest"}));
    EXPECT_EQ(socket.PageHeaders()->CommaSeparatedValues("X-Twice"), "a, b");
    EXPECT_EQ(socket.Get(server.url(), 5), "payload"); // its header block one byte at a time
    EXPECT_EQ(socket.PageHeaders()->Value("B") + ' ' + QByteArray::number(socket.HTTPStatusCode()),
              "two 200");

    EXPECT_EQ(socket.GetHeaders(server.url("/h"), 5)->Value("content-length"), "7");
    log.lines.clear();
    socket.GetHeaders(server.url("/h"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines.size() == 2 && !socket.IsConnected(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lines, (QByteArrayList{"Connected", "Headers 200"})); // HEAD ends with its headers
    EXPECT_TRUE(server.requests()[3].startsWith("HEAD /h HTTP/1.0\r\n"));
}

// The timeout measures silence: a body that trickles in for longer than the timeout does not end
// the call, a server that neither speaks nor closes does.
TEST(HttpConnectionEnd, SilenceCloseInTheHeadersAndRefusal) {
    ScriptedServer server({[](ScriptedConnection& connection, const QByteArray&) {
                               connection.send("HTTP/1.0 200 OK\r\n\r\n");
                               connection.send("0123456789", 1, 300ms);
                           },
                           ScriptedServer::reply("HTTP/1.0 200 OK\r\nA: 1\r\n"),
                           [](ScriptedConnection& connection, const QByteArray&) {
                               connection.send(httpResponse("HTTP/1.0 200 OK", {}, "whole page"));
                               connection.waitForClientClose();
                           }});
    const QString refused = ScriptedServer::refusedUrl();
    // url, what the call gives, its error code
    const std::tuple<QString, QByteArray, int> cases[] = {
        {refused, "", 100},
        {server.url(), "0123456789", 0},
        {server.url(), "", -1}, // no page without the blank line
        {server.url(), "whole page", -1}};
    HTTPSocket socket;
    for (const auto& [url, page, error] : cases) {
        EXPECT_EQ(socket.Get(url, 2), page);
        EXPECT_EQ(socket.ErrorCode(), error) << page.constData();
    }
    // The socket closed the connection at the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.servedAtLeast(3); }, 5000));
}

TEST(HttpAuthentication, ChallengesAreAnsweredOnceEachUntilTheOwnerDeclines) {
    ScriptedServer server(
        {ok("HTTP/1.0 407 Proxy Authentication Required", {R"(Proxy-Authenticate: Basic realm="Gate")"}, ""),
         ok("HTTP/1.0 401 Unauthorized", {R"(WWW-Authenticate: Digest nonce="abc123")"}, ""),
         ok("HTTP/1.0 200 OK", {}, "secret"),
         ok("HTTP/1.0 401 Unauthorized", {R"(WWW-Authenticate: basic realm="r")"}, "stop")});
    HTTPSocket socket;
    socket.HTTPProxyAddress = "127.0.0.1";
    socket.DefaultPort = server.port(); // the proxy's port while HTTPProxyPort is 0
    QStringList realms;
    const auto answer = [&](const QString& realm, const InternetHeaders& headers,
                            AuthenticationAnswer& reply) {
        realms.append(realm + '|' + headers.Value("Proxy-Authenticate"));
        reply = {"Mufasa", "Circle Of Life", realms.size() < 5};
    };
    QObject::connect(&socket, &HTTPSocket::ProxyAuthenticationRequired, answer);
    QObject::connect(&socket, &HTTPSocket::AuthenticationRequired, answer);
    const QByteArray url = "http://kestrel.test:8080/dir/index.html";
    const auto sameClientNonce = [] {
        setNonceRandom([calls = 0](int, int) mutable { return calls++ % 62; });
    };
    sameClientNonce();
    EXPECT_EQ(socket.Get(url, 5), "secret");
    sameClientNonce();
    NonceCounts fresh;
    const QByteArray digest = createAuthenticationData(
        "Digest", "Mufasa", "Circle Of Life", {{"nonce", "abc123"}, {"method", "GET"}, {"uri", url}}, fresh);
    setNonceRandom({});
    const QByteArray request =
        "GET " + url + " HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: kestrel.test:8080\r\n";
    EXPECT_EQ(
        server.requests(),
        (std::vector<QByteArray>{request + "\r\n",
                                 request + "Proxy-Authorization: Basic TXVmYXNhOkNpcmNsZSBPZiBMaWZl\r\n\r\n",
                                 request + "Authorization: " + digest + "\r\n\r\n"}));

    // Through HTTPProxyPort now: a declined challenge is an ordinary page.
    socket.DefaultPort = 80;
    socket.HTTPProxyPort = server.port();
    EXPECT_EQ(socket.Get(url, 5), "stop");
    EXPECT_EQ(socket.HTTPStatusCode(), 401);
    EXPECT_EQ(realms, (QStringList{R"(Gate|Basic realm="Gate")", "|", "r|", "r|", "r|"}));
    EXPECT_FALSE(server.requests()[3].contains("Authorization")); // each key served one request
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST(HttpLimits, HeaderBlockAndPageInMemoryEndAtTheirLimitsAndADownloadAtItsLength) {
    const qsizetype limit = HTTPSocket::kMaxPageBytes;
    ScriptedServer server(
        {endless("HTTP/1.0 200 OK\r\n", QByteArray("X-Filler: aaaaaaaa\r\n").repeated(1000)),
         ok("HTTP/1.0 200 OK", {}, QByteArray(limit, 'p')),
         endless("HTTP/1.0 200 OK\r\n\r\n", QByteArray(1 << 20, 'e')),
         ok("HTTP/1.0 200 OK", {}, QByteArray(limit + 1, 'f'))});
    ScriptedServer more({endless("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", "more")});
    HTTPSocket socket;
    EXPECT_EQ(socket.Get(server.url(), 10), "");
    EXPECT_EQ(socket.ErrorCode(), -2);
    EXPECT_EQ(socket.Get(server.url(), 10).size(), limit);
    EXPECT_EQ(socket.ErrorCode(), 0);
    EXPECT_FALSE(socket.PageHeaders().has_value()); // a block without entries
    Log log(socket);
    socket.Get(server.url());
    ASSERT_TRUE(log.waitDone());
    EXPECT_EQ(log.lines, (QByteArrayList{"Connected", "Headers 200", "Error -2"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.servedAtLeast(3); }, 5000));
    // The download replaces what the file held.
    const QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("f"), QByteArray(limit + 2, 'o')));
    EXPECT_TRUE(socket.Get(server.url(), dir.filePath("f"), 10));
    EXPECT_TRUE(readFile(dir.filePath("f")) == QByteArray(limit + 1, 'f'));
    // and ends at its announced length, though the server sends on and keeps the connection.
    EXPECT_TRUE(socket.Get(more.url(), dir.filePath("f"), 10));
    EXPECT_EQ(readFile(dir.filePath("f")), "morem");
}

TEST(HttpDownloadFile, UnusableTargetsAndAFullDiskEndWithErrorOne) {
    ScriptedServer server({endless("HTTP/1.0 200 OK\r\n\r\n", QByteArray(64 * 1024, 'd'))});
    const SmallDisk disk("1m");
    HTTPSocket socket;
    Log log(socket);
    ASSERT_TRUE(writeFile(disk.path() + "/plain", "x"));
    socket.Get(server.url(), disk.path());
    socket.Get(server.url(), disk.path() + "/plain/inside");
    EXPECT_EQ(log.lines, (QByteArrayList{"Error 1", "Error 1"}));
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    log.done = false;
    socket.Get(server.url(), disk.path() + "/big.bin");
    ASSERT_TRUE(log.waitDone());
    EXPECT_EQ(log.lines.last(), "Error 1");
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(server.requests().size(), 1u); // the unusable targets never connected
}

TEST(HttpRefusal, LineBreaksBlanksAndBadPortsNeverReachTheNetwork) {
    ScriptedServer server({ok("HTTP/1.0 200 OK", {}, "ok")});
    const QString at = server.url("");
    const auto expectRefused = [](const QString& url, const QByteArray& name = {},
                                  const QByteArray& value = {}) {
        HTTPSocket socket;
        socket.SetRequestHeader(name, value);
        EXPECT_EQ(socket.Get(url, 5), "") << url.toStdString() << name.constData();
        EXPECT_EQ(socket.ErrorCode(), HTTPSocket::kRefused) << url.toStdString() << name.constData();
    };
    for (const QString& bad : {at + "/a\r\nX-Injected: 1", at + "/a b", at + "/a\tb",
                               QString("http://127.0.0.1\x7f:80/"), QString("http://127.0.0.1:-1/"),
                               QStringLiteral("http://127.0.0.1:%1/").arg(server.port() + 65536)}) {
        expectRefused(bad);
    }
    expectRefused(at + "/", "X-A", "b\r\nX-Injected: 1");
    expectRefused(at + "/", "X-A\nX-B", "c");
    HTTPSocket proxied; // a proxy would see what TLS hides
    proxied.HTTPProxyAddress = "127.0.0.1";
    EXPECT_EQ(proxied.Get(QString(at).replace("http:", "https:"), 5), "");
    EXPECT_EQ(proxied.ErrorCode(), HTTPSocket::kRefused);
    // The blocking forms wait only off the GUI thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { expectRefused(at + "/"); }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(HTTPSocket().Get(at + "/sent", 5), "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /sent "));
}

} // namespace
