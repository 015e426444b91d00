#include "brain/Database.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "scene/Check.h"

namespace {

// Text columns are first read into buffers of this size; fetchFirstRow reads a longer value a
// second time at its full length.
constexpr unsigned long kTextBufferSize = 64;

// A server that accepts the connection and never answers (a wrong port that belongs to another
// service) would keep the program waiting for good. Connecting, the server's greeting included,
// takes well under a second on a working server, and a statement of the book's a few
// milliseconds; the limits leave a slow server ample room. Nothing is retried after one.
constexpr unsigned kConnectTimeoutSeconds = 5;
constexpr unsigned kReadWriteTimeoutSeconds = 30;

const std::string kUrlForms =
    "mysql://host[:port]/database or mysql://localhost/database?socket=/path/to/socket";

// A client error that a server which stops answering gives, with the limit that applies.
std::string withTimeout(const std::string& reason, unsigned code, const std::string& waiter,
                        unsigned seconds) {
  // Any other code returns the reason unchanged. These three get a suffix such as " (a statement
  // waits at most 30 seconds for the server)".
  if (code != CR_CONN_HOST_ERROR && code != CR_SERVER_GONE_ERROR && code != CR_SERVER_LOST)
    return reason;
  return reason + " (" + waiter + " waits at most " + std::to_string(seconds) +
         " seconds for the server)";
}

[[noreturn]] void badUrl(const std::string& url, const std::string& reason) {
  throw std::runtime_error("Unusable opening-book URL '" + url + "' (" + reason + "); expected " +
                           kUrlForms);
}

}  // namespace

Database::Address Database::parseUrl(const std::string& url) {
  const std::string scheme = "mysql://";
  // rfind at position 0 only tests for the prefix, and the test is case-sensitive.
  if (url.rfind(scheme, 0) != 0) badUrl(url, "it does not begin with " + scheme);
  const std::string rest = url.substr(scheme.size());
  const std::size_t slash = rest.find('/');
  // Without a slash, substr(0, npos) keeps the whole rest as the authority, so the credential
  // check runs before the missing-database error and a URL holding a password is never echoed.
  const std::string authority = rest.substr(0, slash);
  // The URL is printed in messages, so it must not carry credentials; never echo one that does.
  if (authority.find('@') != std::string::npos)
    throw std::runtime_error(
        "An opening-book URL must not hold a user or password; give them as the two words after "
        "the URL");
  if (slash == std::string::npos) badUrl(url, "no database");

  Address address;
  const std::size_t colon = authority.find(':');
  address.host = authority.substr(0, colon);
  if (address.host.empty()) badUrl(url, "no host");
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars rejects a sign or leading space, the end test rejects trailing text such as
    // "33x", and an out-of-range value sets an error; "host:" fails on the empty port.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value == 0 ||
        value > 65535)
      badUrl(url, "bad port '" + port + "'");
    address.port = value;
  }

  const std::string path = rest.substr(slash + 1);
  const std::size_t question = path.find('?');
  address.database = path.substr(0, question);
  if (address.database.empty()) badUrl(url, "no database");
  if (question != std::string::npos) {
    const std::string query = path.substr(question + 1);
    const std::string key = "socket=";
    // Everything after "socket=" becomes the path, including any '&'; "socket=" with nothing after
    // it is rejected.
    if (query.rfind(key, 0) != 0 || query.size() == key.size())
      badUrl(url, "the only parameter is socket=/path/to/socket");
    if (address.host != "localhost") badUrl(url, "a socket is on localhost");
    address.socket = query.substr(key.size());
  }
  return address;
}

Database::Database(const std::string& url, const std::string& user, const std::string& password)
    : connection_(nullptr) {
  // The URL is parsed first, so a bad URL throws before the client library is touched.
  const Address address = parseUrl(url);
  // The first mysql_init also initialises the client library; everything runs on one thread.
  connection_ = mysql_init(nullptr);
  if (!connection_) throw std::runtime_error("The MariaDB client library cannot be initialised");
  // The protocol is fixed by the URL, so the client never falls back to a default socket or
  // reads where to connect from the environment.
  unsigned protocol = address.socket ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
  mysql_optionsv(connection_, MYSQL_OPT_PROTOCOL, &protocol);
  // The limits are set before connecting so that the connect itself is bounded; the read and write
  // limits also cover every later statement on this connection.
  mysql_optionsv(connection_, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectTimeoutSeconds);
  mysql_optionsv(connection_, MYSQL_OPT_READ_TIMEOUT, &kReadWriteTimeoutSeconds);
  mysql_optionsv(connection_, MYSQL_OPT_WRITE_TIMEOUT, &kReadWriteTimeoutSeconds);
  if (!mysql_real_connect(connection_, address.host.c_str(), user.c_str(), password.c_str(),
                          address.database.c_str(), address.port,
                          address.socket ? address.socket->c_str() : nullptr, 0)) {
    // The message and code are read before mysql_close, which frees the handle that holds them.
    const std::string reason = withTimeout(mysql_error(connection_), mysql_errno(connection_),
                                           "a connection", kConnectTimeoutSeconds);
    // A constructor that throws never runs the destructor, so the handle is closed here.
    mysql_close(connection_);
    throw std::runtime_error("Cannot open the opening-book database " + url + " as user '" + user +
                             "': " + reason);
  }
}

Database::~Database() {
  // Every Statement closes a handle that belongs to connection_, so the statements go before the
  // connection.
  statements_.clear();
  mysql_close(connection_);
}

Statement& Database::statement(const std::string& sql) {
  // operator[] creates an empty slot on first use; if preparing throws, the slot is erased so the
  // map holds only prepared statements.
  std::unique_ptr<Statement>& entry = statements_[sql];
  if (!entry) {
    try {
      entry = std::make_unique<Statement>(connection_, sql);
    } catch (...) {
      statements_.erase(sql);
      throw;
    }
  }
  // The reference stays valid for the Database's life, because std::map nodes do not move when
  // other SQL texts are added.
  return *entry;
}

Statement::Statement(MYSQL* connection, const std::string& sql)
    : statement_(mysql_stmt_init(connection)), sql_(sql) {
  // With no statement handle yet, the error is read from the connection.
  if (!statement_)
    throw std::runtime_error("The opening-book database cannot make a statement: " +
                             std::string(mysql_error(connection)));
  if (mysql_stmt_prepare(statement_, sql.c_str(), sql.size())) {
    const std::string reason =
        withTimeout(mysql_stmt_error(statement_), mysql_stmt_errno(statement_), "a statement",
                    kReadWriteTimeoutSeconds);
    // The error is copied before closing, and the handle is closed here because the destructor
    // will not run.
    mysql_stmt_close(statement_);
    throw std::runtime_error("The opening-book database refused \"" + sql + "\": " + reason);
  }
  // A statement without a result set, such as an INSERT, has no metadata; it gets no columns, and
  // run then skips fetching.
  if (MYSQL_RES* metadata = mysql_stmt_result_metadata(statement_)) {
    const unsigned count = mysql_num_fields(metadata);
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    for (unsigned i = 0; i < count; ++i) {
      columnNames_.emplace_back(fields[i].name);
      doubleColumns_.push_back(fields[i].type == MYSQL_TYPE_DOUBLE ||
                               fields[i].type == MYSQL_TYPE_FLOAT);
    }
    mysql_free_result(metadata);
  }
}

Statement::~Statement() { mysql_stmt_close(statement_); }

// fail never returns; every path through it throws.
void Statement::fail(const std::string& what) const {
  throw std::runtime_error("The opening-book database failed " + what + " \"" + sql_ + "\": " +
                           withTimeout(mysql_stmt_error(statement_), mysql_stmt_errno(statement_),
                                       "a statement", kReadWriteTimeoutSeconds));
}

void Statement::run(const std::vector<Parameter>& parameters) {
  CHECK(parameters.size() == mysql_stmt_param_count(statement_));
  // Clearing before execution means a failed run never leaves an earlier row readable.
  hasRow_ = false;
  row_.assign(columnNames_.size(), std::nullopt);
  doubles_.assign(columnNames_.size(), std::nullopt);

  // Zero-initialised binds leave is_null unset, which the client reads as not NULL; lengths must
  // outlive execute because the binds point into it.
  std::vector<MYSQL_BIND> binds(parameters.size());
  std::vector<unsigned long> lengths(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (const std::string* text = std::get_if<std::string>(&parameters[i])) {
      lengths[i] = text->size();
      binds[i].buffer_type = MYSQL_TYPE_STRING;
      binds[i].buffer = const_cast<char*>(text->data());
      binds[i].buffer_length = lengths[i];
      binds[i].length = &lengths[i];
    } else {
      binds[i].buffer_type = MYSQL_TYPE_LONGLONG;
      // The integer is bound by address inside the caller's variant, which lives until run
      // returns.
      binds[i].buffer = const_cast<long long*>(&std::get<long long>(parameters[i]));
    }
  }
  // A statement with no placeholders skips binding.
  if (!binds.empty() && mysql_stmt_bind_param(statement_, binds.data())) fail("binding");
  if (mysql_stmt_execute(statement_)) fail("running");
  if (!columnNames_.empty()) fetchFirstRow();
}

void Statement::fetchFirstRow() {
  const std::size_t count = columnNames_.size();
  std::vector<MYSQL_BIND> binds(count);
  std::vector<std::string> buffers(count, std::string(kTextBufferSize, '\0'));
  std::vector<double> doubles(count);
  std::vector<unsigned long> lengths(count);
  std::vector<my_bool> nulls(count);
  std::vector<my_bool> errors(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (doubleColumns_[i]) {
      binds[i].buffer_type = MYSQL_TYPE_DOUBLE;
      binds[i].buffer = &doubles[i];
    } else {
      binds[i].buffer_type = MYSQL_TYPE_STRING;
      binds[i].buffer = buffers[i].data();
      binds[i].buffer_length = kTextBufferSize;
    }
    binds[i].length = &lengths[i];
    binds[i].is_null = &nulls[i];
    binds[i].error = &errors[i];
  }
  if (mysql_stmt_bind_result(statement_, binds.data())) fail("binding the result of");
  // Storing the whole result on the client allows mysql_stmt_fetch_column later and lets
  // free_result drop any further rows.
  if (mysql_stmt_store_result(statement_)) fail("reading the result of");

  // 1 means an error; MYSQL_DATA_TRUNCATED is neither 1 nor MYSQL_NO_DATA, so a row whose text
  // exceeded a buffer still counts and is completed below.
  const int status = mysql_stmt_fetch(statement_);
  if (status == 1) {
    mysql_stmt_free_result(statement_);
    fail("reading a row of");
  }
  if (status != MYSQL_NO_DATA) {
    hasRow_ = true;
    for (std::size_t i = 0; i < count; ++i) {
      if (nulls[i]) continue;
      if (doubleColumns_[i]) {
        doubles_[i] = doubles[i];
        continue;
      }
      // Example: a 100-byte value gives lengths[i] = 100; the first 64 bytes are taken, then the
      // string is resized to 100 and refetched from offset 0.
      std::string value = buffers[i].substr(0, std::min(lengths[i], kTextBufferSize));
      if (lengths[i] > kTextBufferSize) {
        // Longer than the buffer: fetch the whole column again.
        value.assign(lengths[i], '\0');
        MYSQL_BIND whole{};
        unsigned long length = 0;
        whole.buffer_type = MYSQL_TYPE_STRING;
        whole.buffer = value.data();
        whole.buffer_length = lengths[i];
        whole.length = &length;
        if (mysql_stmt_fetch_column(statement_, &whole, static_cast<unsigned>(i), 0)) {
          mysql_stmt_free_result(statement_);
          fail("reading a column of");
        }
      }
      // NULL columns keep the nullopt set by run.
      row_[i] = std::move(value);
    }
  }
  mysql_stmt_free_result(statement_);
}

std::size_t Statement::columnIndex(const std::string& column) const {
  // A read needs a row from the last run, and the name must be one of the statement's columns.
  CHECK(hasRow_);
  const auto found = std::find(columnNames_.begin(), columnNames_.end(), column);
  CHECK(found != columnNames_.end());
  return static_cast<std::size_t>(found - columnNames_.begin());
}

std::optional<double> Statement::getDouble(const std::string& column) const {
  const std::size_t index = columnIndex(column);
  if (doubleColumns_[index]) return doubles_[index];
  const std::optional<std::string>& value = row_[index];
  if (!value) return std::nullopt;
  double number = 0.0;
  // Text such as "0.25" or "1e3" parses; "12abc" leaves characters over and throws.
  auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size())
    throw std::runtime_error("The opening-book database gave '" + *value + "' for " + column +
                             " of \"" + sql_ + "\", which is no number");
  return number;
}

std::optional<long long> Statement::getInteger(const std::string& column) const {
  const std::size_t index = columnIndex(column);
  // Our integer columns are counts, which the server never gives as floating point.
  CHECK(!doubleColumns_[index]);
  const std::optional<std::string>& value = row_[index];
  if (!value) return std::nullopt;
  long long number = 0;
  // "-7" parses; "7.0" leaves ".0" over and throws.
  auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size())
    throw std::runtime_error("The opening-book database gave '" + *value + "' for " + column +
                             " of \"" + sql_ + "\", which is no integer");
  return number;
}
