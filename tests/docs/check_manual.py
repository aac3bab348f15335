"""Checks the built manual: every Markdown page became a page, every link
and picture in it resolves (files and #anchors), and every parameter name of
the parameter table appears in it, so a name a host shows can be looked up.

    check_manual.py SOURCES BUILT PARAMETER_TABLE
"""
import html.parser
import pathlib
import re
import sys
import urllib.parse


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.references = []  # (tag, address)
        self.ids = set()
        self.text = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if attrs.get(name):
                self.references.append((tag, attrs[name]))

    def handle_data(self, data):
        self.text.append(data)


def read_page(path):
    reader = PageReader()
    reader.feed(path.read_text(encoding="utf-8"))
    return reader


def parameter_names(table):
    # ParamSpecs entries: kind (ParamIds::x, "Name", ...
    source = table.read_text(encoding="utf-8")
    names = re.findall(r'=\s*\w+\s*\(\s*ParamIds::\w+,\s*"([^"]+)"', source)
    if len(names) < 39:
        raise SystemExit(f"read only {len(names)} parameter names from {table}")
    return names


def main(sources, built, table):
    problems = []
    pages = sorted(sources.glob("*.md"))
    if not pages:
        raise SystemExit(f"no manual pages in {sources}")

    readers = {}
    for page in pages:
        html_page = built / (page.stem + ".html")
        if not html_page.is_file():
            problems.append(f"{page.name} was not built into {html_page}")
            continue
        readers[html_page.resolve()] = read_page(html_page)

    for html_page, reader in readers.items():
        for tag, address in reader.references:
            parts = urllib.parse.urlsplit(address)
            if parts.scheme or parts.netloc:
                continue  # the manual links nowhere outside itself but the licence
            target = (html_page.parent / urllib.parse.unquote(parts.path)).resolve() if parts.path else html_page
            if not target.is_file():
                problems.append(f"{html_page.name}: <{tag}> {address} points at a missing file")
                continue
            if parts.fragment:
                ids = readers[target].ids if target in readers else set()
                if parts.fragment not in ids:
                    problems.append(f"{html_page.name}: {address} has no such anchor")

    words = " ".join(" ".join(r.text) for r in readers.values())
    words = re.sub(r"\s+", " ", words)
    for name in parameter_names(table):
        if name not in words:
            problems.append(f"the parameter {name!r} is not in the manual")

    unlinked = {p.resolve() for p in readers} - {
        (p.parent / urllib.parse.urlsplit(a).path).resolve()
        for p, r in readers.items() for _, a in r.references if urllib.parse.urlsplit(a).path
    }
    for page in unlinked:
        if page.name != "index.html":
            problems.append(f"no page links to {page.name}")

    for problem in problems:
        print(problem)
    print(f"{len(readers)} pages checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*(pathlib.Path(a) for a in sys.argv[1:4])))
