// The PostgreSQL client library, loaded the first time the server back end is made: a game that
// uses the embedded file never loads it, nor the twenty-odd libraries it brings (TLS, Kerberos,
// LDAP), which would otherwise cost every start.
//
// Only the server back end calls it: Pq().PQstatus(conn), with libpq's own types and names.
#pragma once

#include <libpq-fe.h>

namespace fs::eng {

#define FOURSEAT_PQ_FUNCTIONS(X)                                                                       \
  X(PQclear) X(PQconnectPoll) X(PQconnectStartParams) X(PQconninfoFree) X(PQconninfoParse)            \
  X(PQconsumeInput) X(PQerrorMessage) X(PQfinish) X(PQflush) X(PQfreemem) X(PQgetResult)              \
  X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQisBusy) X(PQntuples) X(PQresultErrorField)          \
  X(PQresultErrorMessage) X(PQresultStatus) X(PQsendQueryParams) X(PQsetNoticeProcessor)              \
  X(PQsetnonblocking) X(PQsocket) X(PQstatus) X(PQuser)

struct PqLibrary {
#define FOURSEAT_PQ_POINTER(name) decltype(&::name) name = nullptr;
  FOURSEAT_PQ_FUNCTIONS(FOURSEAT_PQ_POINTER)
#undef FOURSEAT_PQ_POINTER
};

// Loads the library once (later calls answer at once). false when it or one of its functions
// is missing: a "HOSTED" log line says so, and the server cannot be used.
bool PqLibrary_Load();
// The loaded functions; only after PqLibrary_Load answered true.
const PqLibrary& Pq();

}  // namespace fs::eng
