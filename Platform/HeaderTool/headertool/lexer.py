"""Splits a C++ header into tokens, keeping line numbers and preprocessor lines."""

from dataclasses import dataclass

from .errors import MarkupError


@dataclass
class Token:
    kind: str  # 'id', 'num', 'str', 'char', 'punct' or 'pp' (a whole preprocessor line)
    text: str
    line: int

    def is_id(self, text=None):
        return self.kind == 'id' and (text is None or self.text == text)

    def is_punct(self, text):
        return self.kind == 'punct' and self.text == text


# Only these are joined: '>>' must stay two tokens so nested template arguments close one by one.
_MULTI_PUNCT = ('...', '::', '->', '&&')


def tokenize(source, path):
    """Returns the tokens of source; comments are dropped, each preprocessor line is one 'pp' token."""
    tokens = []
    i = 0
    line = 1
    n = len(source)
    at_line_start = True
    while i < n:
        c = source[i]
        if c == '\n':
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and i + 1 < n and source[i + 1] == '\n':
            i += 2
            line += 1
            continue
        if source.startswith('//', i):
            end = source.find('\n', i)
            i = n if end < 0 else end
            continue
        if source.startswith('/*', i):
            end = source.find('*/', i + 2)
            if end < 0:
                raise MarkupError(path, line, "unterminated comment")
            line += source.count('\n', i, end)
            i = end + 2
            continue
        if c == '#' and at_line_start:
            start_line = line
            text = []
            while i < n and source[i] != '\n':
                if source[i] == '\\' and i + 1 < n and source[i + 1] == '\n':
                    text.append(' ')
                    i += 2
                    line += 1
                    continue
                if source.startswith('//', i):
                    while i < n and source[i] != '\n':
                        i += 1
                    break
                if source.startswith('/*', i):
                    end = source.find('*/', i + 2)
                    if end < 0:
                        raise MarkupError(path, line, "unterminated comment")
                    line += source.count('\n', i, end)
                    i = end + 2
                    text.append(' ')
                    continue
                text.append(source[i])
                i += 1
            tokens.append(Token('pp', ''.join(text).strip(), start_line))
            continue
        at_line_start = False
        if c.isalpha() or c == '_':
            j = i + 1
            while j < n and (source[j].isalnum() or source[j] == '_'):
                j += 1
            word = source[i:j]
            if j < n and source[j] in '"\'' and word in ('u', 'U', 'L', 'u8', 'R', 'uR', 'UR', 'LR', 'u8R'):
                i, line = _literal(source, j, line, path, tokens, raw=word.endswith('R'), prefix=word)
                continue
            tokens.append(Token('id', word, line))
            i = j
            continue
        if c.isdigit() or (c == '.' and i + 1 < n and source[i + 1].isdigit()):
            j = i + 1
            while j < n and (source[j].isalnum() or source[j] in "._'" or (source[j] in '+-' and source[j - 1] in 'eEpP')):
                j += 1
            tokens.append(Token('num', source[i:j], line))
            i = j
            continue
        if c in '"\'':
            i, line = _literal(source, i, line, path, tokens, raw=False, prefix='')
            continue
        for multi in _MULTI_PUNCT:
            if source.startswith(multi, i):
                tokens.append(Token('punct', multi, line))
                i += len(multi)
                break
        else:
            tokens.append(Token('punct', c, line))
            i += 1
    return tokens


def _literal(source, i, line, path, tokens, raw, prefix):
    """Reads a string or character literal starting at its quote; returns the new position and line."""
    quote = source[i]
    start_line = line
    n = len(source)
    if raw and quote == '"':
        paren = source.find('(', i)
        delimiter = source[i + 1:paren]
        closing = ')' + delimiter + '"'
        end = source.find(closing, paren)
        if paren < 0 or end < 0:
            raise MarkupError(path, line, "unterminated raw string")
        body = source[paren + 1:end]
        tokens.append(Token('str', body, start_line))
        return end + len(closing), line + source.count('\n', i, end)
    j = i + 1
    chars = []
    while True:
        if j >= n or source[j] == '\n':
            raise MarkupError(path, start_line, "unterminated literal")
        ch = source[j]
        if ch == '\\':
            chars.append(source[j:j + 2])
            j += 2
            continue
        if ch == quote:
            break
        chars.append(ch)
        j += 1
    tokens.append(Token('str' if quote == '"' else 'char', ''.join(chars), start_line))
    return j + 1, line
