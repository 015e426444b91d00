#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>

#include "brain/Database.h"

// The private MariaDB server that the ctest fixture book_server starts (scripts/book-server.sh)
// and the test account it creates. Each test gets a database of its own, named after the test,
// so the tests may run in parallel.
namespace book_server {

inline const std::string kUser = "varnek";
inline const std::string kPassword = "varnek-test";

inline std::string socketPath() { return std::string(VARNEK_BOOK_SERVER) + "/mysqld.sock"; }

inline std::string port() {
  std::ifstream file(std::string(VARNEK_BOOK_SERVER) + "/port");
  std::string text;
  file >> text;
  return text;
}

inline std::string socketUrl(const std::string& database) {
  return "mysql://localhost/" + database + "?socket=" + socketPath();
}

// The table that the README tells users to create.
inline const std::string kCreateBook =
    "CREATE TABLE book ("
    "scene CHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
    "move VARCHAR(5) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
    "color CHAR(1) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
    "white INT NOT NULL DEFAULT 0, draw INT NOT NULL DEFAULT 0, black INT NOT NULL DEFAULT 0, "
    "PRIMARY KEY (scene, move, color))";

// A fresh database for the running test with an empty table `book`, and a connection of the
// test's own to look at it and change it behind the book's back.
class BookTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    database_ = "t_";
    for (char c : std::string(info->test_suite_name()) + "_" + info->name())
      database_ += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    database_ = database_.substr(0, 64);
    Database admin(socketUrl("mysql"), kUser, kPassword);
    admin.statement("DROP DATABASE IF EXISTS " + database_).run({});
    admin.statement("CREATE DATABASE " + database_).run({});
    sql_ = std::make_unique<Database>(url(), kUser, kPassword);
    if (createTable()) execute(kCreateBook);
  }

  void TearDown() override {
    sql_.reset();
    Database admin(socketUrl("mysql"), kUser, kPassword);
    admin.statement("DROP DATABASE IF EXISTS " + database_).run({});
  }

  // Tests that need another table, or none, override this.
  virtual bool createTable() { return true; }

  std::string url() const { return socketUrl(database_); }

  void execute(const std::string& sql) { sql_->statement(sql).run({}); }

  void insertRow(const std::string& scene, const std::string& move, const std::string& color,
                 long long white, long long draw, long long black) {
    sql_->statement("INSERT INTO book VALUES(?, ?, ?, ?, ?, ?)")
        .run({scene, move, color, white, draw, black});
  }

  // "white/draw/black" of the row, or "none".
  std::string row(const std::string& scene, const std::string& move, const std::string& color) {
    Statement& query =
        sql_->statement("SELECT white, draw, black FROM book WHERE scene=? AND move=? AND color=?");
    query.run({scene, move, color});
    if (!query.hasRow()) return "none";
    return std::to_string(*query.getInteger("white")) + "/" +
           std::to_string(*query.getInteger("draw")) + "/" +
           std::to_string(*query.getInteger("black"));
  }

  long long rowCount() {
    Statement& query = sql_->statement("SELECT COUNT(*) AS n FROM book");
    query.run({});
    return *query.getInteger("n");
  }

  std::string database_;
  std::unique_ptr<Database> sql_;
};

}  // namespace book_server
