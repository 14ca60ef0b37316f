// Usage: page PROGRAM FILE STYLE SCRIPT [TEXT=ADDRESS]...
// Writes to FILE the page of PROGRAM: its text beside its tables, each
// written character linked to the template character that wrote it, with
// the style sheet and the script at the addresses STYLE and SCRIPT, and
// in its header a link for each TEXT=ADDRESS (the pages, the documents). The
// links are what the program's own scan records, run here with room for
// them; the text it makes must be the one the program writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs.hpp"

namespace {

using notation::origin;
using notation::place;
using programs::program;

// Characters as HTML text; a CR as a reference, as the parser would
// otherwise take a CR LF of the page for a line feed.
void add_escaped(std::string& html, char ch) {
  switch (ch) {
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '&': html += "&amp;"; break;
    case '"': html += "&quot;"; break;
    case '\r': html += "&#13;"; break;
    default: html += ch;
  }
}

// The letter of the table a place is in, or '\0' where the program's text
// lists no such table.
char name_of(const program& pr, const place& at) {
  for (std::size_t k = 0; k < pr.tables.size(); ++k)
    if (at.table != nullptr && pr.tables[k].data() == at.table)
      return pr.names[k];
  return '\0';
}

std::string key(char name, const place& at) {
  std::string k{name};
  k += '.' + std::to_string(at.j);
  if (at.i != notation::whole_line) k += '.' + std::to_string(at.i);
  return k;
}

// What kind of template character wrote a character: its class on the
// page.
struct kind {
  const char* css;
};
constexpr kind ordinary{"k-o"};
constexpr kind directive{"k-d"};
constexpr kind list{"k-l"};
constexpr kind count{"k-n"};

// What each directive writes, as the legend and the pointer's note say
// it; T stands for the table its operand names, or the program's own.
struct meaning {
  char ch;
  const kind& of;
  const char* writes;
};
namespace d = notation::directive;
constexpr meaning meanings[] = {
    {d::line_end, directive, "a line end, CR LF"},
    {d::apostrophe, directive, "an apostrophe, '"},
    {d::double_quote, directive, "a double quote, \""},
    {d::backslash, directive, "a backslash, \\"},
    {d::literal, directive, "the next character as it is, never a directive"},
    {d::list, list, "the lines of T as literals"},
    {d::count, count, "the highest index of T, the number of its last line"},
};

const meaning* meaning_of(const program& pr, char ch) {
  for (const meaning& m : meanings)
    if (m.ch == ch && (m.ch != d::count || pr.printer.operands)) return &m;
  return nullptr;
}

const kind& kind_of(const program& pr, char ch) {
  const meaning* m = meaning_of(pr, ch);
  return m != nullptr ? m->of : ordinary;
}

// What a directive writes, its T made the table it names.
std::string writes(const meaning& m, std::string_view tables) {
  std::string w = m.writes;
  const std::size_t at = w.find('T');
  if (at == std::string::npos) return w;
  std::string named;
  for (std::size_t k = 0; k < tables.size(); ++k)
    named += (k == 0 ? "" : " or ") + std::string{tables[k]};
  return w.replace(at, 1, named);
}

// The written text, a span for each character in a span for each line;
// a line ends after its LF.
bool add_text(std::string& html, const program& pr,
              const std::vector<origin>& origins) {
  const char own = name_of(pr, {pr.table.data()});
  html += R"(<pre id="text" data-table=")";
  html += own;
  html += R"("><span class="line" id="t.0">)";
  std::size_t lines = 0;
  for (std::size_t n = 0; n < pr.text.size(); ++n) {
    const origin& o = origins[n];
    if (name_of(pr, o.by) != own || o.by.j >= pr.table.size() ||
        o.by.i >= pr.table[o.by.j].size())
      return false;
    const char ch = pr.table[o.by.j][o.by.i];
    html += "<span class=\"";
    html += kind_of(pr, ch).css;
    if (pr.text[n] == '\r') html += " cr";
    if (pr.text[n] == '\n') html += " lf";
    html += "\" data-by=\"" + key(own, o.by) + '"';
    if (o.quotes.table != nullptr) {
      const char quoted = name_of(pr, o.quotes);
      if (quoted == '\0') return false;
      html += " data-q=\"" + key(quoted, o.quotes) + '"';
    }
    html += '>';
    add_escaped(html, pr.text[n]);
    html += "</span>";
    if (pr.text[n] == '\n' && n + 1 < pr.text.size())
      html += R"(</span><span class="line" id="t.)" + std::to_string(++lines) +
              "\">";
  }
  html += "</span></pre>\n";
  return true;
}

// A table, a line a row: its index, then a span for each character, an
// operand shown as its directive is.
void add_table(std::string& html, const program& pr, std::size_t k) {
  const char name = pr.names[k];
  const notation::table t = pr.tables[k];
  html += R"(<pre class="table" data-table=")";
  html += name;
  html += "\">";
  for (std::size_t j = 0; j < t.size(); ++j) {
    const std::string line_key = key(name, {t.data(), j, notation::whole_line});
    html += R"(<span class="tline" id=")" + line_key + R"("><span class="j">)" +
            std::to_string(j) + "</span>";
    const kind* operand_of = nullptr;
    for (std::size_t i = 0; i < t[j].size(); ++i) {
      const meaning* m =
          operand_of != nullptr ? nullptr : meaning_of(pr, t[j][i]);
      const kind* of =
          operand_of != nullptr ? operand_of : &kind_of(pr, t[j][i]);
      operand_of = operand_of == nullptr &&
                           notation::takes_operand(t[j][i], pr.printer.operands)
                       ? of
                       : nullptr;
      html += "<span class=\"";
      html += of->css;
      html += "\" id=\"" + key(name, {t.data(), j, i}) + '"';
      if (m != nullptr) {
        // The table it names: its operand, or in self the only one.
        const std::string_view named =
            operand_of != nullptr && i + 1 < t[j].size()
                ? std::string_view{&t[j][i + 1], 1}
                : pr.names.substr(0, 1);
        html += " data-w=\"";
        for (const char ch : writes(*m, m->ch == d::literal ? "" : named))
          add_escaped(html, ch);
        html += '"';
      }
      html += '>';
      add_escaped(html, t[j][i]);
      html += "</span>";
    }
    html += "</span>";
  }
  html += "</pre>\n";
}

void add_attribute(std::string& html, std::string_view value) {
  for (const char ch : value) add_escaped(html, ch);
}

// A link of the page's header: its text, and the address it leads to.
struct header_link {
  std::string_view text;
  std::string_view address;
};

// The page, or nothing where a character of the text comes from no table
// of it. Its own table comes first on its side, as its header names it.
std::optional<std::string> page(const program& pr,
                                const std::vector<origin>& origins,
                                std::string_view style, std::string_view script,
                                const std::vector<header_link>& links) {
  const char own = name_of(pr, {pr.table.data()});
  const std::string name{pr.name};
  const std::string text_file{pr.text_file};
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n";
  html += "<title>How " + name + " writes " + text_file + "</title>\n";
  html += R"(<link rel="stylesheet" href=")";
  add_attribute(html, style);
  html += "\">\n<script src=\"";
  add_attribute(html, script);
  html += "\" defer></script>\n</head>\n<body>\n<header>\n";
  html += "<nav aria-label=\"Pages and documents\"><ul>\n";
  for (const header_link& l : links) {
    html += "<li><a href=\"";
    add_attribute(html, l.address);
    html += l.text == pr.name ? R"(" aria-current="page">)" : "\">";
    add_attribute(html, l.text);
    html += "</a></li>\n";
  }
  html += "</ul></nav>\n";
  html += "<h1>How <code>" + name + "</code> writes <code>" + text_file +
          "</code></h1>\n";
  html += "<p>The text that <code>" + name +
          "</code> writes: " + std::to_string(pr.text.size()) +
          " bytes, each line ended by CR LF, the last by none. Beside it, or "
          "below it in a narrow window, its table <code>";
  html += own;
  html += "</code>";
  if (pr.tables.size() > 1) html += " and the other tables its text lists";
  html +=
      ". Every written character is linked to the template character that "
      "wrote it: point at one to see which. Click a line, or press Enter on "
      "it, to keep it and what it marks on the other side; click it again, "
      "or press Escape, to let it go. Tab reaches each side, the arrow keys "
      "its lines.</p>\n<dl class=\"legend\">\n";
  html += "<div><dt class=\"k-o\">a</dt><dd>itself</dd></div>\n";
  for (const meaning& m : meanings) {
    if (m.ch == d::count && !pr.printer.operands) continue;
    html += "<div><dt class=\"";
    html += m.of.css;
    html += "\">";
    std::string shown{m.ch};
    if (m.ch == d::literal)
      shown += 'x';
    else if (notation::takes_operand(m.ch, pr.printer.operands))
      for (std::size_t k = 0; k < pr.names.size(); ++k)
        shown += std::string{k == 0 ? "" : " "} +
                 (k == 0 ? "" : shown.substr(0, 1)) + pr.names[k];
    add_attribute(html, shown);
    html += "</dt><dd>";
    add_attribute(html, writes(m, pr.names));
    html += "</dd></div>\n";
  }
  html += "</dl>\n</header>\n<main>\n<section class=\"side\" aria-label=\"" +
          text_file + "\">\n<h2><code>" + text_file + "</code></h2>\n";
  if (!add_text(html, pr, origins)) return std::nullopt;
  html += "</section>\n<section class=\"side\" aria-label=\"Tables\">\n";
  for (std::size_t n = 0; n < pr.tables.size(); ++n) {
    const std::size_t k = (n + pr.names.find(own)) % pr.tables.size();
    html += "<h2>Table <code>";
    html += pr.names[k];
    html += k == pr.names.find(own) ? "</code>, expanded" : "</code>, listed";
    html += "</h2>\n";
    add_table(html, pr, k);
  }
  html +=
      "</section>\n</main>\n<div id=\"tip\" role=\"status\"></div>\n"
      "</body>\n</html>\n";
  return html;
}

// False where the write or the close fails, errno then the first
// failure's.
bool write_and_close(std::FILE* f, const std::string& text) {
  const bool written =
      std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int saved = errno;
  if (std::fclose(f) == 0 && written) return true;
  if (!written) errno = saved;
  return false;
}

int fail(const char* what, const char* file) {
  std::fprintf(stderr, "page: %s %s: %s\n", what, file, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<header_link> links;
  for (int k = 5; k < argc; ++k) {
    const std::string_view arg = argv[k];
    const std::size_t at = arg.find('=');
    if (at == std::string_view::npos) {
      argc = 0;
      break;
    }
    links.push_back({arg.substr(0, at), arg.substr(at + 1)});
  }
  if (argc < 5) {
    std::fputs("usage: page PROGRAM FILE STYLE SCRIPT [TEXT=ADDRESS]...\n",
               stderr);
    return 2;
  }
  const program* pr = nullptr;
  for (const program& p : programs::all)
    if (p.name == argv[1]) pr = &p;
  if (pr == nullptr) {
    std::string names;
    for (const program& p : programs::all) names += ' ' + std::string{p.name};
    std::fprintf(stderr, "page: no program %s; the programs are:%s\n", argv[1],
                 names.c_str());
    return 2;
  }

  std::vector<char> text(pr->text.size());
  std::vector<origin> origins(pr->text.size());
  notation::sink out{text, 0, origins};
  notation::scan(pr->table, pr->printer, out);
  if (std::string_view{text.data(), text.size()} != pr->text ||
      out.size != pr->text.size()) {
    std::fprintf(stderr, "page: the scan here wrote another text than %s\n",
                 argv[1]);
    return 1;
  }
  const std::optional<std::string> made_page =
      page(*pr, origins, argv[3], argv[4], links);
  if (!made_page) {
    std::fprintf(stderr,
                 "page: a character of %s's text comes from no table of it\n",
                 argv[1]);
    return 1;
  }

  // A page that was there stays whole until the new one is: the new one is
  // written beside it and renamed over it. What is no file (a device, a
  // pipe) is written into, and left as it is when that fails.
  const char* file = argv[2];
  char resolved[PATH_MAX];
  const char* target = ::realpath(file, resolved) != nullptr ? resolved : file;
  struct stat there {};
  if (::stat(target, &there) == 0 && !S_ISREG(there.st_mode)) {
    const int fd = ::open(target, O_WRONLY | O_TRUNC);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (f == nullptr) {
      const int status = fail("cannot write", file);
      if (fd >= 0) ::close(fd);
      return status;
    }
    return write_and_close(f, *made_page) ? 0 : fail("cannot write", file);
  }
  std::string beside = std::string{target} + ".XXXXXX";
  const int fd = ::mkstemp(beside.data());
  if (fd < 0) return fail("cannot write", file);
  // The mode a new file gets, or the one the old page had.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = there.st_mode != 0 ? there.st_mode & 07777 : 0666 & ~mask;
  std::FILE* f = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    const int status = fail("cannot write", file);
    ::close(fd);
    ::unlink(beside.c_str());
    return status;
  }
  if (!write_and_close(f, *made_page) ||
      ::rename(beside.c_str(), target) != 0) {
    const int status = fail("cannot write", file);
    ::unlink(beside.c_str());
    return status;
  }
  return 0;
}
