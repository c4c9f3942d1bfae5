# Every library comes from the system; ./check installs the Debian packages that provide them.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Xml Svg SvgWidgets PrintSupport Test Concurrent DBus)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(LibArchive REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
