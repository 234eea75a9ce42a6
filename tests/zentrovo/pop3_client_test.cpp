// The POP3 client against a scripted server (replies cut where a test wants
// them, errors and silence on demand) and a real dovecot over TLS.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pop3_peers.h"
#include "zentrovo/pop3_client.h"

namespace {

using TestSupport::Dovecot;
using TestSupport::ScriptedPop3;

// Gives the error text as a value, so that it can be streamed into an assertion's message.
std::string LastError(const CPop3Client& client) {
  std::string text;
  client.GetLastErrorText(text);
  return text;
}

// Connects (plain login allowed) and logs in by USER/PASS.
bool Open(CPop3Client& client, const ScriptedPop3& server) {
  // The scripted server speaks no TLS, and Login refuses USER/PASS on an unencrypted connection
  // unless this is set first. The && keeps Login from running after a failed Connect.
  client.SetAllowPlainLogin(true);
  return client.Connect("127.0.0.1", server.Port()) && client.Login("mrose", "tanstaaf", false);
}

// The lengths matter as much as the contents. MD5 works on blocks of 64 bytes and needs 9 of them
// for padding and length, so the text of 62 bytes spills its padding into a second block, and the
// 80 digits fill one block and part of another.
TEST(Pop3Client, Md5HexMatchesTheRfcSuites) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // The APOP example of RFC 1939: time stamp, then the shared secret.
      {"<1896.697170952@dbc.mtview.ca.us>tanstaaf", "c4c9334bac560ecc979e58001b3e22fb"},
  };
  // The length is passed beside the pointer, so the empty text is hashed as zero bytes and no
  // terminating NUL is needed.
  for (const auto& [text, digest] : cases) EXPECT_EQ(CPop3Client::Md5Hex(text.data(), text.size()), digest) << text;
}

TEST(Pop3Client, ApopSendsTheDigestOfTheGreetingsTimeStamp) {
  ScriptedPop3 server({"+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n"},
                      [](const std::string&) { return std::vector<std::string>{"+OK maildrop has 1 message\r\n"}; });
  CPop3Client client;
  ASSERT_TRUE(client.Connect("127.0.0.1", server.Port())) << LastError(client);
  ASSERT_TRUE(client.Login("mrose", "tanstaaf", true)) << LastError(client);
  // The server records a line before it answers, so after a successful Login the list is complete.
  // One entry shows that neither USER nor PASS went out.
  EXPECT_EQ(server.Received(), std::vector<std::string>{"apop mrose c4c9334bac560ecc979e58001b3e22fb"});
}

TEST(Pop3Client, RepliesCompleteWhereverTheSegmentsAreCut) {
  // The mailbox stays empty: the two replies that matter come from the handler below.
  auto mails = std::make_shared<std::vector<std::string>>();
  const std::string stuffedBody = "Subject: x\r\n\r\n..leading dot\r\n..\r\n...\r\nlast line\r\n";
  ScriptedPop3 server({"+OK ready\r", "\n"}, TestSupport::MailboxHandler(mails, [&](const std::string& line) {
                        if (line == "list")  // the terminator split between two segments, then CR from LF
                          return std::vector<std::string>{"+OK 2 messages\r\n1 120\r\n2 2", "00\r\n.", "\r", "\n"};
                        if (line == "retr 1")  // dot-stuffed lines, the status line cut in two
                          return std::vector<std::string>{"+O", "K 60 octets\r\n" + stuffedBody + ".", "\r\n"};
                        // An empty answer passes the line on to MailboxHandler's own replies,
                        // which accept the user and pass that Open sends.
                        return std::vector<std::string>{};
                      }));
  CPop3Client client;
  client.SetTimeout(5000);
  // "+OK\r\n", the answer to user and pass, is exactly five bytes, and the greeting's first
  // segment is ten. A client that took a full read as a sign of more to come would wait here until
  // the timeout.
  client.SetBufferSize(5);  // replies fill whole reads, some exactly
  ASSERT_TRUE(Open(client, server)) << LastError(client);
  std::vector<std::string> lines;
  ASSERT_TRUE(client.List(lines)) << LastError(client);
  // List leaves out the status line and the terminator. "2 2" and "00" came in different segments
  // and must be joined to "2 200".
  EXPECT_EQ(lines, (std::vector<std::string>{"1 120", "2 200"}));
  // The second reply on the same connection starts clean.
  std::string text;
  ASSERT_TRUE(client.Retr(1, text)) << LastError(client);
  // Retr keeps the status line and the terminator but takes one dot off each stuffed line:
  // "..leading dot" becomes ".leading dot" and ".." becomes ".". The 60 in the status line plays
  // no part: the mail is 46 bytes long after that, and its end is found by the terminator.
  EXPECT_EQ(text, "+OK 60 octets\r\nSubject: x\r\n\r\n.leading dot\r\n.\r\n..\r\nlast line\r\n.\r\n");
}

// What the client refuses or gives up on, and what reached the server.
TEST(Pop3Client, FailuresGiveTheirErrorTextAndSendNothingMore) {
  // One failing exchange. `act` drives the client and must return false; it gets the port because
  // in some cases connecting is itself the step that fails. `received` lists every line the server
  // may have seen, in order, so an extra command fails the case as surely as a missing one.
  struct Case {
    const char* what;
    std::vector<std::string> greeting;
    std::function<std::vector<std::string>(const std::string&)> reply;
    std::function<bool(CPop3Client&, int port)> act;
    std::string error;
    std::vector<std::string> received;
  };
  const auto ok = [](const std::string&) { return std::vector<std::string>{"+OK\r\n"}; };
  const auto connect = [](CPop3Client& c, int port) {
    c.SetAllowPlainLogin(true);
    return c.Connect("127.0.0.1", port);
  };
  // Stops at the first step that fails, so a case built on it can fail in Connect or in Login; the
  // error text tells which.
  const auto login = [connect](CPop3Client& c, int port) {
    return connect(c, port) && c.Login("alice", "pw", false);
  };
  const std::vector<Case> cases = {
      {"-ERR to USER: no PASS follows", {"+OK\r\n"},
       [](const std::string& l) { return std::vector<std::string>{l == "user alice" ? "-ERR who?\r\n" : "+OK\r\n"}; },
       login, "User Name error!", {"user alice"}},
      {"-ERR to PASS", {"+OK\r\n"},
       [](const std::string& l) { return std::vector<std::string>{l.rfind("pass", 0) == 0 ? "-ERR no\r\n" : "+OK\r\n"}; },
       login, "User or Password error!", {"user alice", "pass pw"}},
      {"APOP without a time stamp in the greeting sends nothing", {"+OK POP3 ready\r\n"}, ok,
       [connect](CPop3Client& c, int port) { return connect(c, port) && c.Login("alice", "pw", true); },
       "Apop error!", {}},
      {"USER/PASS without TLS when not allowed sends nothing", {"+OK\r\n"}, ok,
       [](CPop3Client& c, int port) { return c.Connect("127.0.0.1", port) && c.Login("alice", "pw", false); },
       "Login without encryption refused!", {}},
      {"RETR of a missing message ends on its -ERR", {"+OK\r\n"},
       [](const std::string& l) { return std::vector<std::string>{l == "retr 9" ? "-ERR no such message\r\n" : "+OK\r\n"}; },
       [login](CPop3Client& c, int port) {
         std::string text;
         return login(c, port) && c.Retr(9, text);
       },
       "Get Mail error!", {"user alice", "pass pw", "retr 9"}},
      {"silence", {"+OK\r\n"},
       [](const std::string& l) { return l == "stat" ? std::vector<std::string>{} : std::vector<std::string>{"+OK\r\n"}; },
       [login](CPop3Client& c, int port) {
         // The handler returns no segments for stat, so the server keeps the connection open
         // without a word and the client has to run into its own timeout.
         std::string reply;
         return login(c, port) && c.Stat(reply);
       },
       "Connection TimeOut!", {"user alice", "pass pw", "stat"}},
      {"a reply past 16 MiB that never ends", {"+OK\r\n"},
       [](const std::string& l) {
         if (l != "retr 1") return std::vector<std::string>{"+OK\r\n"};
         // With the status line this is five bytes more than kMaxReply, and no terminator follows.
         // The client goes on looking for the end, so the case ends in the timeout and not in the
         // "Memory Error!" that a finished reply of this size gives.
         return std::vector<std::string>{"+OK\r\n" + std::string(CPop3Client::kMaxReply, 'x')};
       },
       [login](CPop3Client& c, int port) {
         std::string text;
         return login(c, port) && c.Retr(1, text);
       },
       "Connection TimeOut!", {"user alice", "pass pw", "retr 1"}},
      {"a user name with CR LF sends nothing", {"+OK\r\n"}, ok,
       [connect](CPop3Client& c, int port) { return connect(c, port) && c.Login("bob\r\nDELE 1", "pw", false); },
       "Bad Character!", {}},
      {"a password with LF sends nothing", {"+OK\r\n"}, ok,
       [connect](CPop3Client& c, int port) { return connect(c, port) && c.Login("alice", "pw\ndele 1", false); },
       "Bad Character!", {}},
      {"an APOP password with NUL sends nothing", {"+OK <1.2@example>\r\n"}, ok,
       [connect](CPop3Client& c, int port) {
         // The length is given because a plain literal would end at the NUL and leave a harmless
         // "pw". The nine bytes are p, w, NUL and "dele 1". The greeting has a time stamp, so the
         // case gets past "Apop error!".
         return connect(c, port) && c.Login("alice", std::string("pw\0dele 1", 9), true);
       },
       "Bad Character!", {}},
      {"a status line without end", {"+OK " + std::string(CPop3Client::kMaxStatusLine, 'x')}, ok, connect,
       "Reply line too long!", {}},
      {"bytes after the go-ahead of STLS are refused", {"+OK\r\n"},
       [](const std::string& l) {
         // Both lines leave in one segment. The second arrived in clear text, and if it were kept
         // it could pass for a reply read through TLS.
         return std::vector<std::string>{l == "stls" ? "+OK begin TLS\r\n+OK injected\r\n" : "+OK\r\n"};
       },
       [connect](CPop3Client& c, int port) { return connect(c, port) && c.StartTls(); }, "STLS error!", {"stls"}},
  };
  // Each case has its own server and client, so no connection state or recorded line carries over
  // to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPop3 server(c.greeting, c.reply);
    CPop3Client client;
    // Two cases, the silence and the endless reply, wait this time out in full, so it is kept
    // short.
    client.SetTimeout(1000);
    EXPECT_FALSE(c.act(client, server.Port()));
    EXPECT_EQ(LastError(client), c.error);
    EXPECT_EQ(server.Received(), c.received);
  }
}

// A message past the bound is read to its end and thrown away: the
// connection stays, and the next command gets its own reply. The same holds
// whether the terminator comes apart or in the one write with the message.
TEST(Pop3Client, AReplyPastTheBoundLeavesTheConnectionOpen) {
  const std::string body = "+OK\r\n" + std::string(CPop3Client::kMaxReply, 'x');
  const std::vector<std::pair<const char*, std::vector<std::string>>> cuts = {
      {"terminator in pieces", {body + "\r", "\n.", "\r\n"}},
      {"one write", {body + "\r\n.\r\n"}},
  };
  for (const auto& [what, segments] : cuts) {
    SCOPED_TRACE(what);
    // The copy in the capture is needed because C++17 does not let a lambda capture a structured
    // binding by its name.
    ScriptedPop3 server({"+OK\r\n"}, [segments = segments](const std::string& l) {
      if (l == "retr 1") return segments;
      return std::vector<std::string>{l == "stat" ? "+OK 1 17000000\r\n" : "+OK\r\n"};
    });
    CPop3Client client;
    client.SetTimeout(5000);
    client.SetAllowPlainLogin(true);
    // Large reads keep their number down for a reply this long.
    client.SetBufferSize(65536);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(client.Login("alice", "pw", false));
    std::string text = "old";
    EXPECT_FALSE(client.Retr(1, text));
    EXPECT_EQ(LastError(client), "Memory Error!");
    EXPECT_TRUE(client.IsConnected());
    std::string stat;
    // Had a part of the long reply been left unread, Stat would take that for its answer. It must
    // get its own line, returned without the "+OK ".
    ASSERT_TRUE(client.Stat(stat)) << LastError(client);
    EXPECT_EQ(stat, "1 17000000");
  }
}

// On a port other than 995 a server that says nothing is tried once more
// with TLS from the start: dovecot's POP3S listener logs in; a listener
// that stays silent either way is named as giving no greeting.
TEST(Pop3Client, ASilentServerIsTriedWithTlsFromTheStart) {
  Dovecot dovecot(true);
  std::string why;
  // Start fails where dovecot is not installed, among other reasons, and the test is then skipped
  // with that reason instead of failed.
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  CPop3Client client;
  client.SetCaFile(dovecot.CaFile().string());
  client.SetTimeout(5000);
  // The call does not ask for TLS. The POP3S listener waits for the client to open the handshake
  // and sends no greeting before it, which is the silence that leads to the second try.
  ASSERT_TRUE(client.Connect("127.0.0.1", dovecot.SecurePort())) << LastError(client) << client.TlsErrorDetail();
  EXPECT_TRUE(client.IsEncrypted());
  // Plain login was never allowed on this client; USER/PASS goes through because the connection is
  // encrypted.
  EXPECT_TRUE(client.Login(Dovecot::kUser, Dovecot::kPassword, false)) << LastError(client);
  client.Disconnect();

  // Accepts connections but has no greeting, and answers no line, so neither the wait for a
  // greeting nor a TLS handshake can succeed.
  ScriptedPop3 silent({}, [](const std::string&) { return std::vector<std::string>{}; });
  CPop3Client nobody;
  nobody.SetTimeout(1500);
  nobody.SetAllowPlainLogin(true);
  EXPECT_FALSE(nobody.Connect("127.0.0.1", silent.Port()));
  EXPECT_EQ(LastError(nobody), "No Greeting!");
  EXPECT_FALSE(nobody.IsConnected());
}

// A refused login leaves the client without a connection, so Quit fails locally and its error
// replaces the login's. The server must have seen neither a pass nor a quit.
TEST(Pop3Client, QuitAfterAFailedLoginSendsNothing) {
  ScriptedPop3 server({"+OK\r\n"}, [](const std::string&) { return std::vector<std::string>{"-ERR\r\n"}; });
  CPop3Client client;
  client.SetAllowPlainLogin(true);
  ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
  EXPECT_FALSE(client.Login("alice", "pw", false));
  EXPECT_FALSE(client.Quit());
  EXPECT_EQ(LastError(client), "Not Connected!");
  EXPECT_EQ(server.Received(), std::vector<std::string>{"user alice"});
}

TEST(Pop3Client, TlsFromTheStartAgainstDovecot) {
  Dovecot dovecot(true);
  // The mail is added before Start, which hands the whole tree to the account dovecot runs as.
  dovecot.AddMail("1704067200.M1P1.fixture",
                  "From: sender@example.org\r\nSubject: fixture message\r\n\r\nHello from the Maildir.\r\n");
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;

  CPop3Client client;
  client.SetCaFile(dovecot.CaFile().string());
  ASSERT_TRUE(client.Connect("127.0.0.1", dovecot.SecurePort(), true)) << LastError(client) << client.TlsErrorDetail();
  EXPECT_TRUE(client.IsEncrypted());
  ASSERT_TRUE(client.Login(Dovecot::kUser, Dovecot::kPassword, false)) << LastError(client);
  std::string stat, subject, sender;
  ASSERT_TRUE(client.Stat(stat));
  // Just the count is compared, as the size is dovecot's to work out.
  EXPECT_EQ(stat.substr(0, 2), "1 ");
  ASSERT_TRUE(client.GetSubject(1, subject));
  EXPECT_EQ(subject, "fixture message");
  ASSERT_TRUE(client.GetSender(1, sender));
  EXPECT_EQ(sender, "sender@example.org");
  std::map<int, std::string> ids;
  ASSERT_TRUE(client.Uidl(ids));
  EXPECT_EQ(ids.size(), 1u);
  client.Disconnect();

  // Another authority's file: the handshake fails before any login.
  CPop3Client stranger;
  // This authority did not sign the server's certificate, so verification has to fail although the
  // server is the same one that was accepted above.
  stranger.SetCaFile(dovecot.OtherCaFile().string());
  EXPECT_FALSE(stranger.Connect("127.0.0.1", dovecot.SecurePort(), true));
  EXPECT_EQ(LastError(stranger), "Secure Connection Fail!");
  EXPECT_FALSE(stranger.TlsErrorDetail().empty());
}

}  // namespace
