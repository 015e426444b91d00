/*
 * Tests two helpers that need no server. OpeningBook::sceneKey should give the initial board its
 * fixed 64-character key. Database::parseUrl should split a mysql URL into host, port, database
 * and an optional socket, and throw runtime_error on any other form.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "brain/Database.h"
#include "brain/OpeningBook.h"
#include "scene/Scene.h"

namespace {

TEST(OpeningBookKeyTest, InitialPosition) {
  Scene initial;
  EXPECT_EQ(OpeningBook::sceneKey(initial.getBoard()),
            "RNBQKBNRPPPPPPPP________________________________pppppppprnbqkbnr");
}

TEST(DatabaseUrlTest, AcceptedForms) {
  Database::Address tcp = Database::parseUrl("mysql://db.example:3307/chess");
  EXPECT_EQ(tcp.host, "db.example");
  EXPECT_EQ(tcp.port, 3307u);
  EXPECT_EQ(tcp.database, "chess");
  // The socket stays empty unless the URL carries a socket parameter.
  EXPECT_FALSE(tcp.socket);

  Database::Address plain = Database::parseUrl("mysql://localhost/chess");
  // A URL without a port gets 3306.
  EXPECT_EQ(plain.port, 3306u);

  Database::Address local = Database::parseUrl("mysql://localhost/chess?socket=/run/m.sock");
  EXPECT_EQ(local.database, "chess");
  EXPECT_EQ(local.socket, "/run/m.sock");
}

TEST(DatabaseUrlTest, RefusedForms) {
  // Refused forms include: a missing or wrong scheme, a missing host or database, an empty, zero,
  // out-of-range or non-numeric port, an empty socket, an unknown parameter, a socket on a host
  // other than localhost, and credentials in the URL.
  for (const char* url : {
           "",
           "localhost/chess",
           "jdbc:mysql://localhost/chess",
           "mysql://localhost",
           "mysql://localhost/",
           "mysql:///chess",
           "mysql://localhost:/chess",
           "mysql://localhost:0/chess",
           "mysql://localhost:65536/chess",
           "mysql://localhost:33o6/chess",
           "mysql://localhost/chess?socket=",
           "mysql://localhost/chess?ssl=1",
           "mysql://db.example/chess?socket=/run/m.sock",
           "mysql://user:pw@localhost/chess",
       })
    EXPECT_THROW(Database::parseUrl(url), std::runtime_error) << url;
}

}  // namespace
