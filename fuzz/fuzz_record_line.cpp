// Feeds arbitrary bytes to the database line reader and the generic record
// reader: no input may crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>

#include "core/Cp1252.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "core/TextFile.h"
#include "db/DanceLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList lines = kestra::textfile::splitLines(kestra::cp1252::decode(bytes));
  for (const QString& line : lines) {
    kestra::DanceRecord record;
    if (kestra::dance_line::parse(line, record)) {
      // What reads must write back to a line that reads the same.
      kestra::dance_line::restoreQuotes(record);
      kestra::DanceRecord again;
      if (!kestra::dance_line::parse(kestra::dance_line::format(record), again)) __builtin_trap();
    }
    kestra::RecordReader in(line);
    QString text;
    long long integer = 0;
    double real = 0;
    kestra::DateStamp date;
    bool flag = false;
    in.readText(text);
    in.readInteger(integer, -1000, 1000);
    in.readReal(real);
    in.readDate(date);
    in.readBool(flag);
  }
  return 0;
}
