# Every dependency comes from Debian's packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)

# The libraries above, as shared libraries and again as the archives the same packages ship; qpdf
# apart, since only the PDF reader's process links it (see CMakeLists.txt).
set(PARLIVO_SHARED_LIBRARIES PkgConfig::SQLITE3 PkgConfig::LIBXML2 PkgConfig::MINIZIP PkgConfig::LAME
  PkgConfig::JPEG PkgConfig::ICU PkgConfig::ZLIB)
set(PARLIVO_STATIC_LIBRARIES)
foreach(library sqlite3 xml2 minizip mp3lame jpeg icui18n icuuc icudata z)
  find_library(PARLIVO_STATIC_${library} NAMES lib${library}.a REQUIRED)
  list(APPEND PARLIVO_STATIC_LIBRARIES ${PARLIVO_STATIC_${library}})
endforeach()
find_library(PARLIVO_STATIC_qpdf NAMES libqpdf.a REQUIRED)
# What the archives need in turn (libxml2 reads compressed input). qpdf decrypts with GnuTLS,
# which Debian ships without the archives of all its own libraries: it stays shared and is loaded
# on first use (platform/pdf/PdfCryptoOnFirstUse.cpp, see CMakeLists.txt).
list(APPEND PARLIVO_STATIC_LIBRARIES lzma m)

# The fixture server: the tests' and the device's local server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(PARLIVO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()

if(PARLIVO_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
