// Links the text with the template that wrote it, and back. A kept line
// (a click, Enter, or the address's #line) marks what belongs to it on the
// other side, and keeps it marked; the pointer or the focus marks, lighter,
// a character's own origin or a line's, and those marks go when it leaves.
"use strict";
(() => {
  const byId = (id) => document.getElementById(id);
  const lineKey = (key) => key.split(".").slice(0, 2).join(".");
  const sources = (ch) => [ch.dataset.by, ch.dataset.q].filter(Boolean);
  const isText = (el) => el.closest("#text") !== null;
  const lineOf = (el) => el && el.closest(".line, .tline");
  const lines = [...document.querySelectorAll(".line, .tline")];

  // A template line's or character's key: the bytes written by it or
  // quoting it.
  const from = new Map();
  const add = (key, ch) => {
    if (!from.has(key)) from.set(key, []);
    from.get(key).push(ch);
  };
  for (const ch of document.querySelectorAll("#text [data-by]"))
    for (const key of sources(ch)) {
      add(key, ch);
      if (key !== lineKey(key)) add(lineKey(key), ch);
    }

  // What an element marks on the other side: [element, "line" | "char"].
  const marksOf = (el) => {
    const marks = [];
    if (isText(el)) {
      const bytes = el.classList.contains("line") ? [...el.children] : [el];
      for (const ch of bytes)
        for (const key of sources(ch)) {
          // A whole line quoted is marked as a line, a character as itself;
          // a byte of a literal's own marks the line it quotes.
          if (key !== lineKey(key)) marks.push([byId(key), "char"]);
          marks.push([byId(lineKey(key)), key === ch.dataset.q &&
            key === lineKey(key) ? "whole" : "line"]);
        }
    } else
      for (const ch of from.get(el.id) || []) {
        marks.push([ch, "char"]);
        marks.push([ch.parentElement, "line"]);
      }
    return marks.filter(([m]) => m);
  };

  // A layer of marks: the kept one, and the pointer's. A character pointed
  // at marks its origin as CHAR, a line the characters of its as IN.
  const layer = (line, char, inLine) => {
    let marked = [];
    return {
      show(el) {
        for (const [m] of marked) m.classList.remove(line, char, inLine);
        marked = [];
        if (!el) return;
        // A character marks its own origin alone, not the lines it is in.
        const own = el.matches(".line, .tline") ? "line" : "char";
        const marks = marksOf(el).filter(([, what]) =>
          own === "line" || what !== "line");
        for (const [m, what] of [[el, own], ...marks]) {
          m.classList.add(what !== "char" ? line : own === "char" ? char : inLine);
          marked.push([m]);
        }
      },
    };
  };
  const keptMarks = layer("on", "hit", "hit");
  const nearMarks = layer("near", "near-hit", "near-in");

  // The note beside the pointer: the template character that wrote a byte,
  // what it writes, and what a literal's byte quotes.
  const tip = byId("tip");
  const templateOf = (el) =>
    isText(el) ? byId(el.dataset.by) : el.matches(".tline > [id]") && el;
  const note = (el) => {
    const t = templateOf(el);
    if (!t) return [];
    const code = document.createElement("code");
    code.textContent = t.textContent === " " ? "space" : t.textContent;
    let text = ` of ${lineKey(t.id)}: ${t.dataset.w || "itself"}`;
    const q = isText(el) && el.dataset.q;
    if (q) {
      const [table, j, i] = q.split(".");
      text += t.dataset.w && t.dataset.w.startsWith("the highest")
        ? `; ${table}'s last line is ${j}`
        : i === undefined
        ? `; this is around line ${j}'s literal`
        : `; this is line ${j}'s character ${i}`;
    }
    return [code, text];
  };

  // A side's marks at its edges: where a marked line out of view is.
  const edges = new Map();
  for (const side of document.querySelectorAll(".side")) {
    const make = (where) => {
      const b = document.createElement("button");
      b.className = `edge ${where}`;
      b.hidden = true;
      b.addEventListener("click", () => {
        if (b.target) into(b.target.closest(".side"), b.target);
      });
      return b;
    };
    const up = make("up");
    const down = make("down");
    side.prepend(up);
    side.append(down);
    edges.set(side, { up, down, target: null, what: "" });
    side.addEventListener("scroll", () => edge(side));
  }
  const offset = (side, el) =>
    el.getBoundingClientRect().top - side.getBoundingClientRect().top;
  const edge = (side) => {
    const e = edges.get(side);
    e.up.hidden = e.down.hidden = true;
    if (!e.target) return;
    const top = offset(side, e.target);
    const b = top < 0 ? e.up : top + e.target.offsetHeight > side.clientHeight
      ? e.down : null;
    if (!b) return;
    b.hidden = false;
    b.target = e.target;
    b.textContent = `${b === e.up ? "\u2191" : "\u2193"} ${e.target.id}: ${e.what}`;
  };
  const into = (side, el) => {
    side.scrollTop += offset(side, el) - side.clientHeight / 3;
    edge(side);
  };

  // Brings into view, on the other side, the line the kept line quotes or
  // is quoted in, and the line of the directive that wrote it or that it
  // wrote; the quoted first, and the other at least named at the edge.
  const bring = (line) => {
    const quoting = [];
    const writing = [];
    for (const [m, what] of marksOf(line)) {
      if (what === "char") continue;
      const q = isText(line)
        ? [...line.children].some((ch) => ch.dataset.q &&
            lineKey(ch.dataset.q) === m.id)
        : [...m.children].some((ch) => ch.dataset.q &&
            lineKey(ch.dataset.q) === line.id);
      (q ? quoting : writing).push(m);
    }
    const first = quoting[0] || writing[0];
    for (const e of edges.values()) e.target = null;
    if (!first) return;
    const side = first.closest(".side");
    const second = quoting.length ? writing.find((m) => m !== first) : null;
    const top = offset(side, first);
    const fits = (el) => {
      const t = offset(side, el);
      return t >= 0 && t + el.offsetHeight <= side.clientHeight;
    };
    if (!second) {
      if (!fits(first)) into(side, first);
    } else {
      const span = [top, offset(side, second)];
      const low = Math.min(...span);
      const high = Math.max(...span) + first.offsetHeight;
      if (!fits(first) || !fits(second))
        side.scrollTop += high - low <= side.clientHeight
          ? (low + high - side.clientHeight) / 2
          : top - side.clientHeight / 3;
      edges.get(side).target = second;
      edges.get(side).what = isText(line)
        ? "the line of the directive that wrote it"
        : "a line it wrote";
    }
    for (const s of edges.keys()) edge(s);
    // One side above the other, the window may hide the other side.
    const rect = side.getBoundingClientRect();
    if (rect.top < 0 || rect.bottom > window.innerHeight)
      side.scrollIntoView({ block: "nearest" });
  };

  // The kept line, and the address that names it.
  let kept = null;
  const keep = (line, { scroll = true } = {}) => {
    if (kept) kept.classList.remove("kept");
    kept = line;
    keptMarks.show(kept);
    if (kept) {
      kept.classList.add("kept");
      if (location.hash !== `#${kept.id}`)
        history.replaceState(null, "", `#${kept.id}`);
      if (scroll) bring(kept);
    } else {
      history.replaceState(null, "", location.pathname + location.search);
      for (const side of edges.keys()) {
        edges.get(side).target = null;
        edge(side);
      }
    }
  };
  const fromAddress = () => {
    const id = decodeURIComponent(location.hash.slice(1));
    const line = lineOf(id ? byId(id) : null);
    if (!line || line === kept) return;
    line.closest(".side").scrollTop +=
      offset(line.closest(".side"), line) - 40;
    focus(line, { preventScroll: true });
    keep(line);
  };

  // One line of each side is reached by Tab; the arrow keys move along the
  // side, Enter or Space keeps the line, Escape lets it go.
  const focus = (line, options) => {
    for (const l of line.parentElement.children) l.tabIndex = -1;
    line.tabIndex = 0;
    line.focus(options);
  };
  for (const l of lines) l.tabIndex = -1;
  for (const pre of document.querySelectorAll("pre"))
    if (pre.firstElementChild) pre.firstElementChild.tabIndex = 0;
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      keep(null);
      return;
    }
    const line = lineOf(event.target);
    if (!line) return;
    const side = [...line.closest(".side").querySelectorAll(".line, .tline")];
    const at = side.indexOf(line);
    const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0,
      End: side.length - 1, PageDown: at + 20, PageUp: at - 20 }[event.key];
    if (to !== undefined) {
      event.preventDefault();
      focus(side[Math.max(0, Math.min(side.length - 1, to))]);
    } else if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      keep(kept === line ? null : line);
    }
  });
  document.addEventListener("focusin", (event) => {
    const line = lineOf(event.target);
    if (line) nearMarks.show(line);
  });

  // The pointer: a character marks its own origin, a line (past its end,
  // or its number) the line's.
  document.addEventListener("mouseover", (event) => {
    const el = event.target;
    const char = el.matches("#text [data-by], .tline > [id]") ? el : null;
    nearMarks.show(char || lineOf(el));
    tip.replaceChildren(...(char ? note(char) : []));
  });
  document.addEventListener("mousemove", (event) => {
    tip.style.left = `${Math.min(event.clientX + 12,
      window.innerWidth - tip.offsetWidth - 4)}px`;
    tip.style.top = `${event.clientY + 20 + tip.offsetHeight < window.innerHeight
      ? event.clientY + 20 : event.clientY - 8 - tip.offsetHeight}px`;
  });
  document.documentElement.addEventListener("mouseleave", () => {
    nearMarks.show(null);
    tip.replaceChildren();
  });
  document.addEventListener("click", (event) => {
    const line = lineOf(event.target);
    if (!line) return;
    focus(line, { preventScroll: true });
    keep(kept === line ? null : line);
  });
  window.addEventListener("hashchange", fromAddress);
  fromAddress();
  document.body.dataset.ready = "yes";
})();
