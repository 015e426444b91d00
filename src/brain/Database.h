#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;

// One prepared statement of a Database connection. Its "?" placeholders take their values at
// every run, so no value is ever pasted into SQL text. A query keeps only its first row.
class Statement {
 public:
  using Parameter = std::variant<std::string, long long>;

  Statement(st_mysql* connection, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Runs the statement with one value per placeholder; throws std::runtime_error on failure.
  void run(const std::vector<Parameter>& parameters);
  // Whether the last run gave a first row.
  bool hasRow() const { return hasRow_; }
  // A column of the first row by name: none for NULL. A value that is no number throws.
  std::optional<double> getDouble(const std::string& column) const;
  std::optional<long long> getInteger(const std::string& column) const;

 private:
  void fail(const std::string& what) const;
  void fetchFirstRow();
  std::size_t columnIndex(const std::string& column) const;

  st_mysql_stmt* statement_;
  std::string sql_;
  std::vector<std::string> columnNames_;
  // Floating-point columns are read as doubles, everything else as text.
  std::vector<bool> doubleColumns_;
  bool hasRow_ = false;
  std::vector<std::optional<std::string>> row_;
  std::vector<std::optional<double>> doubles_;
};

// A connection to a MySQL-compatible server, opened from a URL, a user and a password, with its
// prepared statements. The password is handed to the client library and nowhere else.
class Database {
 public:
  // Where the server is: TCP host and port, or a unix socket on this machine.
  struct Address {
    std::string host;
    unsigned port = 3306;
    std::string database;
    std::optional<std::string> socket;
  };

  // mysql://host[:port]/database or mysql://localhost/database?socket=/path/to/socket.
  // Anything else throws std::runtime_error.
  static Address parseUrl(const std::string& url);

  // Connects; a failure throws std::runtime_error naming the URL and the user.
  Database(const std::string& url, const std::string& user, const std::string& password);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The statement for this SQL text, prepared on first use and kept with the connection.
  Statement& statement(const std::string& sql);

 private:
  st_mysql* connection_;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
};
