#include "site/list_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/allocator.h"
#include "base/diagnostics.h"

namespace zodadoz {

namespace {

// One read takes at most 1023 characters, like fgets with a 1024 buffer.
constexpr int kLineBufferSize = 1024;
// Keys and values are at most this long; a longer one lies outside the
// format and its item line is ignored.
constexpr std::size_t kMaxItemTextLength = 511;
constexpr char kTerminators[] = "\r\n;#!";
constexpr char kMeasurementKey[] = "ANTENNA_MEASUREMENT";

// One kind of list file: the name its messages use and its key texts.
struct ListKind {
  const char* label;
  const char* keys[8];   // indexed by key number; null where a number has no key
  int last_section_key;  // highest key number a section search accepts
};

constexpr ListKind kAntennaList = {"antenna list file",
                                   {nullptr, nullptr, "ANTENNA_TYPE", "OFFICIAL_NAME", "PPS_NAME",
                                    "RX_CODE", "SOURCE", "Manufacturer"},
                                   kAntennaRxCode};

constexpr ListKind kReceiverList = {
    "receiver list file",
    {nullptr, nullptr, "RECEIVER_TYPE", "OFFICIAL_NAME", "RX_ID", "SOURCE", "L2", "Manufacturer"},
    kReceiverRxId};

const char* KeyText(const ListKind& kind, int key) {
  if (key < 0 || key >= static_cast<int>(sizeof(kind.keys) / sizeof(kind.keys[0]))) return nullptr;
  return kind.keys[key];
}

enum class LineKind { kIgnored, kItem, kHeader };

struct ListLine {
  LineKind kind;
  const char* key;    // items
  const char* value;  // items
  const char* name;   // headers
  std::size_t value_length;
  std::size_t name_length;
};

struct ListReader {
  std::FILE* file;
  char buffer[kLineBufferSize];
};

// Opens the list for text reading; on failure reports
// "Warning: fopen (<label>: <name>): <error>" and returns false.
bool OpenList(ListReader* reader, const char* file_name, const char* label, const LogSink& log) {
  if (file_name == nullptr) {
    errno = EINVAL;
    reader->file = nullptr;
  } else {
    reader->file = std::fopen(file_name, "r");
  }
  if (reader->file != nullptr) return true;
  LogDiagnostic(log, "Warning: fopen (%s: %s): %s\n", label,
                file_name != nullptr ? file_name : "(null)", ErrorText().c_str());
  return false;
}

void CloseList(ListReader* reader) {
  std::fclose(reader->file);
  reader->file = nullptr;
}

// Splits the text taken from a line into an item or a header.
void ClassifyLine(char* text, ListLine* line) {
  if (char* equals = std::strchr(text, '=')) {
    *equals = '\0';
    char* value = equals + 1;
    TrimBlanks(text);
    TrimBlanks(value);
    const std::size_t key_length = std::strlen(text);
    line->value_length = std::strlen(value);
    if (key_length > kMaxItemTextLength || line->value_length > kMaxItemTextLength) return;
    line->kind = LineKind::kItem;
    line->key = text;
    line->value = value;
    return;
  }
  TrimBlanks(text);
  const std::size_t length = std::strlen(text);
  if (length < 2 || text[0] != '[' || text[length - 1] != ']') return;
  text[length - 1] = '\0';
  line->kind = LineKind::kHeader;
  line->name = text + 1;
  line->name_length = length - 2;
}

// Reads the next line; false at the end of the file (or on a read error,
// which ends the lookup the same way). The text read is a C string, so a NUL
// byte ends it: a line whose terminator comes only after a NUL has none.
bool ReadListLine(ListReader* reader, ListLine* line) {
  if (std::fgets(reader->buffer, kLineBufferSize, reader->file) == nullptr) return false;
  line->kind = LineKind::kIgnored;
  char* text = reader->buffer;
  const std::size_t taken = std::strcspn(text, kTerminators);
  // No terminator: a last line without a line end, or the first 1023
  // characters of an over-long line. Such a piece is dropped whole.
  if (text[taken] == '\0') return true;
  text[taken] = '\0';
  ClassifyLine(text, line);
  return true;
}

bool Fits(std::size_t length, std::size_t buffer_size) {
  return buffer_size > 0 && length <= buffer_size - 1;
}

int Capacity(std::size_t buffer_size) { return static_cast<int>(buffer_size) - 1; }

// GetAntennaListItem and GetReceiverListItem.
bool GetListItem(const ListKind& kind, const char* file_name, const char* section, int key,
                 char* result, std::size_t result_size, const LogSink& log) {
  ListReader reader;
  if (!OpenList(&reader, file_name, kind.label, log)) return false;
  bool found = false;
  bool inside = false;
  ListLine line;
  while (ReadListLine(&reader, &line)) {
    if (line.kind == LineKind::kHeader) {
      inside = std::strcmp(line.name, section) == 0;
      continue;
    }
    if (line.kind != LineKind::kItem || !inside) continue;
    const char* key_text = KeyText(kind, key);
    if (key_text == nullptr) {
      LogDiagnostic(log, "Warning: unknown KEY [%d] (%s: %s)\n", key, kind.label, file_name);
      break;
    }
    if (std::strcmp(line.key, key_text) != 0) continue;
    if (Fits(line.value_length, result_size)) {
      std::memcpy(result, line.value, line.value_length + 1);
      found = true;
    } else {
      LogDiagnostic(log, "Warning: item name (%d) is longer than (%d) (%s: %s)\n",
                    static_cast<int>(line.value_length), Capacity(result_size), kind.label,
                    file_name);
    }
    break;
  }
  CloseList(&reader);
  return found;
}

// FindAntennaSection and FindReceiverSection.
bool FindSectionByItem(const ListKind& kind, const char* file_name, int key, const char* value,
                       char* result, std::size_t result_size, const LogSink& log) {
  ListReader reader;
  if (!OpenList(&reader, file_name, kind.label, log)) return false;
  bool found = false;
  ListLine line;
  while (ReadListLine(&reader, &line)) {
    if (line.kind == LineKind::kHeader) {
      if (!Fits(line.name_length, result_size)) {
        LogDiagnostic(log, "Warning: section name (%d) is longer than (%d) (%s: %s)\n",
                      static_cast<int>(line.name_length), Capacity(result_size), kind.label,
                      file_name);
        break;
      }
      std::memcpy(result, line.name, line.name_length + 1);
      continue;
    }
    if (line.kind != LineKind::kItem) continue;
    if (key < kAntennaType || key > kind.last_section_key) break;
    if (std::strcmp(line.key, KeyText(kind, key)) == 0 && value != nullptr &&
        std::strcmp(line.value, value) == 0) {
      found = true;
      break;
    }
  }
  CloseList(&reader);
  return found;
}

// Appends a copy of `value`; false (with the message) when the list is full
// or storage cannot be had. `count` is the number of texts already held.
bool AppendMeasurementItem(MeasurementItemList* list, int count, const char* value,
                           std::size_t value_length, const LogSink& log) {
  if (count == 0) {
    list->items = static_cast<char**>(LibMalloc(sizeof(char*)));
    if (list->items == nullptr) {
      LogDiagnostic(log, "Warning: antenna measurement method: malloc failed (%s)\n",
                    ErrorText().c_str());
      return false;
    }
  } else if (count == kMaxMeasurementItems) {
    LogDiagnostic(log,
                  "Warning: antenna measurement number (%d) is bigger than limited number (%d)\n",
                  kMaxMeasurementItems, kMaxMeasurementItems);
    return false;
  } else {
    void* grown = LibRealloc(list->items, sizeof(char*) * (count + 1));
    if (grown == nullptr) {
      LogDiagnostic(log, "Warning: antenna measurement method: realloc failed (%s)\n",
                    ErrorText().c_str());
      return false;
    }
    list->items = static_cast<char**>(grown);
  }
  char* copy = static_cast<char*>(LibMalloc(value_length + 1));
  if (copy == nullptr) {
    LogDiagnostic(log, "Warning: antenna measurement method: malloc failed (%s)\n",
                  ErrorText().c_str());
    return false;
  }
  std::memcpy(copy, value, value_length + 1);
  list->items[count] = copy;
  return true;
}

}  // namespace

bool IsListSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimBlanks(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && IsListSpace(static_cast<unsigned char>(text[length - 1]))) --length;
  text[length] = '\0';
  std::size_t start = 0;
  while (start < length && IsListSpace(static_cast<unsigned char>(text[start]))) ++start;
  if (start > 0) std::memmove(text, text + start, length - start + 1);
}

bool FindListSection(const char* file_name, const char* section, const LogSink& log) {
  ListReader reader;
  if (!OpenList(&reader, file_name, "list file", log)) return false;
  bool found = false;
  ListLine line;
  while (ReadListLine(&reader, &line)) {
    if (line.kind == LineKind::kHeader && std::strcmp(line.name, section) == 0) {
      found = true;
      break;
    }
  }
  CloseList(&reader);
  return found;
}

bool GetAntennaListItem(const char* file_name, const char* section, int key, char* result,
                        std::size_t result_size, const LogSink& log) {
  return GetListItem(kAntennaList, file_name, section, key, result, result_size, log);
}

bool GetReceiverListItem(const char* file_name, const char* section, int key, char* result,
                         std::size_t result_size, const LogSink& log) {
  return GetListItem(kReceiverList, file_name, section, key, result, result_size, log);
}

bool FindAntennaSection(const char* file_name, int key, const char* value, char* result,
                        std::size_t result_size, const LogSink& log) {
  return FindSectionByItem(kAntennaList, file_name, key, value, result, result_size, log);
}

bool FindReceiverSection(const char* file_name, int key, const char* value, char* result,
                         std::size_t result_size, const LogSink& log) {
  return FindSectionByItem(kReceiverList, file_name, key, value, result, result_size, log);
}

bool ReadMeasurementItems(const char* file_name, const char* section, MeasurementItemList* list,
                          const LogSink& log) {
  ListReader reader;
  if (!OpenList(&reader, file_name, kAntennaList.label, log)) return false;
  bool found = false;
  bool failed = false;
  int count = 0;
  ListLine line;
  while (ReadListLine(&reader, &line)) {
    if (line.kind == LineKind::kHeader) {
      if (found) break;  // only the first occurrence of the section is read
      found = std::strcmp(line.name, section) == 0;
      continue;
    }
    if (!found || line.kind != LineKind::kItem) continue;
    if (std::strstr(line.key, kMeasurementKey) == nullptr) continue;
    if (!AppendMeasurementItem(list, count, line.value, line.value_length, log)) {
      failed = true;
      break;
    }
    ++count;
  }
  list->count = count;
  CloseList(&reader);
  return found && !failed;
}

void FreeMeasurementItems(MeasurementItemList* list) {
  if (list->items != nullptr) {
    for (int i = 0; i < list->count; ++i) LibFree(list->items[i]);
    LibFree(list->items);
  }
  list->items = nullptr;
  list->count = 0;
}

}  // namespace zodadoz
