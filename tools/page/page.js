// Links each line of the text with the template lines that wrote it, and
// back. Pointing at a line marks what belongs to it on the other side; a
// click keeps it marked, a second click lets it go.
"use strict";
(() => {
  const lineKey = (key) => key.split(".").slice(0, 2).join(".");
  const sources = (ch) => [ch.dataset.by, ch.dataset.q].filter(Boolean);
  const written = new Map(); // a template line's key: what it wrote
  for (const ch of document.querySelectorAll("#text [data-by]"))
    for (const key of new Set(sources(ch).map(lineKey))) {
      if (!written.has(key)) written.set(key, []);
      written.get(key).push(ch);
    }

  let marked = [];
  const mark = (el, name) => {
    if (!el) return;
    el.classList.add(name);
    marked.push([el, name]);
  };
  const clear = () => {
    for (const [el, name] of marked) el.classList.remove(name);
    marked = [];
  };
  const byId = (id) => document.getElementById(id);
  // A line of the text: the template lines and characters that wrote it.
  const showText = (line) => {
    mark(line, "on");
    for (const ch of line.children)
      for (const key of sources(ch)) {
        // A whole line quoted is marked as a line, a character as itself.
        if (key !== lineKey(key)) mark(byId(key), "hit");
        mark(byId(lineKey(key)), "on");
      }
  };
  // A template line: what it wrote, and the text lines that holds it in.
  const showTable = (tline) => {
    mark(tline, "on");
    for (const ch of written.get(tline.id) || []) {
      mark(ch, "hit");
      mark(ch.parentElement, "on");
    }
  };
  const show = (el) => {
    if (el) (el.classList.contains("line") ? showText : showTable)(el);
  };

  let kept = null;
  const lineAt = (event) => event.target.closest(".line, .tline");
  document.addEventListener("mouseover", (event) => {
    clear();
    show(lineAt(event) || kept);
    mark(kept, "kept");
  });
  document.addEventListener("click", (event) => {
    const el = lineAt(event);
    if (!el) return;
    kept = kept === el ? null : el;
    clear();
    show(kept);
    mark(kept, "kept");
    // Bring what it marked on the other side into view.
    const other = marked.find(
      ([m, name]) => name === "hit" && m.closest("pre") !== el.closest("pre"));
    if (other) {
      const side = other[0].closest(".side");
      const top = other[0].getBoundingClientRect().top -
          side.getBoundingClientRect().top;
      if (top < 0 || top > side.clientHeight - 20)
        side.scrollTop += top - side.clientHeight / 3;
    }
  });
  document.body.dataset.ready = "yes";
})();
