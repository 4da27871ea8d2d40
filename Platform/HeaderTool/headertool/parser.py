"""Finds the reflection markup in a header's tokens and reads the declarations it marks."""

import os
import re

from .errors import MarkupError
from .lexer import tokenize
from .model import Class, Enum, EnumEntry, Function, Header, Param, Property, Specifiers, Struct, TypeRef

TYPE_MARKUP = ('UCLASS', 'USTRUCT', 'UENUM', 'UINTERFACE')
MEMBER_MARKUP = ('UPROPERTY', 'UFUNCTION', 'GENERATED_BODY')
LEGACY_BODIES = ('GENERATED_UCLASS_BODY', 'GENERATED_USTRUCT_BODY', 'GENERATED_UINTERFACE_BODY', 'GENERATED_IINTERFACE_BODY')
INTEGER_TYPES = ('uint8', 'int8', 'uint16', 'int16', 'uint32', 'int32', 'uint64', 'int64')
FUNCTION_PREFIX_WORDS = ('virtual', 'static', 'inline', 'FORCEINLINE', 'FORCENOINLINE', 'explicit', 'constexpr')
_API_TOKEN = re.compile(r'^[A-Z0-9_]+_API$')
_INCLUDE = re.compile(r'^#\s*include\s*[<"]([^>"]+)[>"]')


def parse_file(path):
    with open(path, encoding='utf-8') as f:
        return parse_source(f.read(), path)


def parse_source(source, path):
    """Parses one header; raises MarkupError at the first mistake."""
    return _Parser(tokenize(source, path), path).parse()


class _Parser:
    def __init__(self, tokens, path):
        self.tokens = tokens
        self.path = path
        self.pos = 0

    # Token helpers

    def error(self, message, line=None):
        if line is None:
            line = self.peek().line if self.pos < len(self.tokens) else (self.tokens[-1].line if self.tokens else 1)
        raise MarkupError(self.path, line, message)

    def peek(self, offset=0):
        index = self.pos + offset
        if index >= len(self.tokens):
            last = self.tokens[-1].line if self.tokens else 1
            from .lexer import Token
            return Token('eof', '', last)
        return self.tokens[index]

    def next(self):
        token = self.peek()
        if token.kind == 'eof':
            self.error("unexpected end of file")
        self.pos += 1
        return token

    def expect_punct(self, text, what):
        token = self.peek()
        if not token.is_punct(text):
            self.error(f"expected '{text}' {what}, found '{token.text or 'end of file'}'")
        return self.next()

    def expect_id(self, what):
        token = self.peek()
        if token.kind != 'id':
            self.error(f"expected {what}, found '{token.text or 'end of file'}'")
        return self.next()

    def skip_api_tokens(self):
        while self.peek().kind == 'id' and _API_TOKEN.match(self.peek().text):
            self.pos += 1

    def skip_balanced(self, open_text, close_text, check_markup=True):
        """Skips from an opening bracket to its partner; markup inside is a mistake."""
        start = self.expect_punct(open_text, "")
        depth = 1
        while depth:
            token = self.next()
            if token.is_punct(open_text):
                depth += 1
            elif token.is_punct(close_text):
                depth -= 1
            elif check_markup and token.kind == 'id' and token.text in TYPE_MARKUP + MEMBER_MARKUP:
                self.error(f"{token.text} is not allowed inside a function body or nested type", token.line)
        return start

    # File level

    def parse(self):
        header = Header(self.path)
        depth = 0
        pending_interface = None
        while self.pos < len(self.tokens):
            token = self.peek()
            if token.kind == 'pp':
                match = _INCLUDE.match(token.text)
                if match:
                    header.includes.append((match.group(1), token.line))
                self.pos += 1
            elif token.kind == 'id' and token.text in TYPE_MARKUP:
                if depth:
                    self.error(f"{token.text} must be at global scope")
                if pending_interface:
                    self.error(f"UINTERFACE {pending_interface.name} must be followed by class I{pending_interface.name[1:]}", pending_interface.line)
                if token.text == 'USTRUCT':
                    header.structs.append(self.parse_struct())
                elif token.text == 'UENUM':
                    header.enums.append(self.parse_enum())
                else:
                    parsed = self.parse_class('interface' if token.text == 'UINTERFACE' else 'class')
                    header.classes.append(parsed)
                    if parsed.kind == 'interface':
                        pending_interface = parsed
            elif pending_interface and token.is_id('class') and depth == 0 and self.is_native_interface(pending_interface):
                header.classes.append(self.parse_native_interface(pending_interface))
                pending_interface = None
            elif token.kind == 'id' and token.text.startswith('DECLARE_DYNAMIC_') and self.peek(1).is_punct('('):
                self.parse_dynamic_delegate(header)
            elif token.kind == 'id' and token.text in MEMBER_MARKUP:
                self.error(f"{token.text} outside a UCLASS, USTRUCT or UINTERFACE body")
            elif token.kind == 'id' and token.text in LEGACY_BODIES:
                self.error(f"{token.text} is not supported: use GENERATED_BODY()")
            else:
                if token.is_punct('{'):
                    depth += 1
                elif token.is_punct('}'):
                    depth -= 1
                self.pos += 1
        if pending_interface:
            self.error(f"UINTERFACE {pending_interface.name} must be followed by class I{pending_interface.name[1:]}", pending_interface.line)
        if header.has_markup():
            self.check_generated_include(header)
        return header

    def parse_dynamic_delegate(self, header):
        """DECLARE_DYNAMIC_..._Params(Name, Type1, Name1, ...): notes the object classes its parameters point to."""
        self.pos += 1
        start = self.pos
        self.skip_balanced('(', ')')
        groups = _split_commas(self.tokens[start + 1:self.pos - 1])
        for group in groups[1::2] if len(groups) % 2 == 1 else groups[2::2]:
            if not group:
                continue
            parsed = self.parse_type(group, group[0].line)
            for candidate in [parsed] + parsed.args:
                if candidate.pointer and len(candidate.name) > 1 and candidate.name[0] in 'UA' and candidate.name[1].isupper() and candidate.name not in header.delegate_classes:
                    header.delegate_classes.append(candidate.name)

    def check_generated_include(self, header):
        stem = os.path.splitext(os.path.basename(self.path))[0]
        expected = stem + '.generated.h'
        names = [os.path.basename(name) for name, _ in header.includes]
        if expected not in names:
            first = min([c.line for c in header.classes] + [s.line for s in header.structs] + [e.line for e in header.enums])
            self.error(f"'{os.path.basename(self.path)}' has reflection markup but does not include \"{expected}\"", first)
        if names[-1] != expected:
            self.error(f"\"{expected}\" must be the last include", header.includes[-1][1])

    # Specifier lists

    def parse_specifiers(self):
        """Reads '( A, B = x, C = (y, z), meta = (K = "v") )'."""
        open_token = self.expect_punct('(', "after the markup macro")
        specifiers = Specifiers(line=open_token.line)
        if self.peek().is_punct(')'):
            self.pos += 1
            return specifiers
        while True:
            key_token = self.peek()
            if key_token.kind not in ('id', 'str'):
                self.error(f"expected a specifier, found '{key_token.text}'")
            self.pos += 1
            key = key_token.text
            value = None
            if self.peek().is_punct('='):
                self.pos += 1
                if self.peek().is_punct('('):
                    value = self.parse_value_list()
                else:
                    value = self.parse_value()
            if key.lower() == 'meta':
                if not isinstance(value, list):
                    self.error("meta needs a list: meta = (Key = \"Value\", ...)", key_token.line)
                for item in value:
                    meta_key, _, meta_value = item.partition('=')
                    specifiers.meta[meta_key.strip()] = meta_value.strip()
            else:
                specifiers.items.append((key, value, key_token.line))
            if self.peek().is_punct(','):
                self.pos += 1
                if self.peek().is_punct(')'):
                    self.pos += 1
                    return specifiers
                continue
            self.expect_punct(')', "to close the specifier list")
            return specifiers

    def parse_value(self):
        """A specifier value up to the next ',' or ')': its tokens joined, string quotes removed."""
        parts = []
        while True:
            token = self.peek()
            if token.kind == 'eof':
                self.error("unterminated specifier list")
            if token.is_punct(',') or token.is_punct(')'):
                break
            if token.is_punct('('):
                self.error("unexpected '(' in a specifier value")
            parts.append(_unescape(token.text) if token.kind == 'str' else token.text)
            self.pos += 1
        if not parts:
            self.error("missing specifier value")
        return ''.join(parts)

    def parse_value_list(self):
        """'(a, b = "c")' as ['a', 'b=c']."""
        self.expect_punct('(', "")
        values = []
        while not self.peek().is_punct(')'):
            key = self.parse_value_part()
            if self.peek().is_punct('='):
                self.pos += 1
                key += '=' + self.parse_value_part()
            values.append(key)
            if self.peek().is_punct(','):
                self.pos += 1
            elif not self.peek().is_punct(')'):
                self.error(f"expected ',' or ')' in a list, found '{self.peek().text}'")
        self.pos += 1
        return values

    def parse_value_part(self):
        parts = []
        while True:
            token = self.peek()
            if token.kind == 'eof':
                self.error("unterminated specifier list")
            if token.is_punct(',') or token.is_punct(')') or token.is_punct('='):
                break
            parts.append(_unescape(token.text) if token.kind == 'str' else token.text)
            self.pos += 1
        if not parts:
            self.error("missing value in a specifier list")
        return ''.join(parts)

    # Types

    def parse_class(self, kind):
        markup = self.next()
        specifiers = self.parse_specifiers()
        if not self.peek().is_id('class'):
            self.error(f"{markup.text} must be followed by a class definition")
        self.pos += 1
        self.skip_api_tokens()
        name = self.expect_id("a class name").text
        if self.peek().is_id('final'):
            self.pos += 1
        bases = self.parse_bases(name)
        if self.peek().is_punct(';'):
            self.error(f"{markup.text} must be followed by a class definition, not a declaration")
        if not bases:
            self.error(f"class {name} must derive from UObject or one of its subclasses", markup.line)
        parsed = Class(name, kind, bases[0], bases[1:], specifiers, markup.line)
        self.parse_body(parsed, 'private', name)
        if parsed.generated_body_line == 0:
            self.error(f"class {name} needs GENERATED_BODY()", markup.line)
        return parsed

    def is_native_interface(self, interface):
        saved = self.pos
        self.pos += 1
        self.skip_api_tokens()
        found = self.peek().is_id('I' + interface.name[1:])
        self.pos = saved
        return found

    def parse_native_interface(self, interface):
        line = self.next().line
        self.skip_api_tokens()
        name = self.next().text
        bases = self.parse_bases(name) if self.peek().is_punct(':') else []
        parsed = Class(name, 'native_interface', bases[0] if bases else None, bases[1:], Specifiers(), line)
        self.parse_body(parsed, 'private', name)
        if parsed.generated_body_line == 0:
            self.error(f"class {name} needs GENERATED_BODY()", line)
        if parsed.properties:
            self.error(f"interface {name} cannot have UPROPERTYs", parsed.properties[0].line)
        return parsed

    def parse_bases(self, name):
        bases = []
        if not self.peek().is_punct(':'):
            return bases
        self.pos += 1
        while True:
            access = None
            while self.peek().kind == 'id' and self.peek().text in ('public', 'protected', 'private', 'virtual'):
                if self.peek().text != 'virtual':
                    access = self.peek().text
                self.pos += 1
            base_token = self.expect_id("a base class")
            base = base_token.text
            while self.peek().is_punct('::'):
                self.pos += 1
                base += '::' + self.expect_id("a name").text
            if self.peek().is_punct('<'):
                self.error(f"class {name}: template base classes are not supported")
            if access != 'public':
                self.error(f"class {name} must derive publicly from {base}", base_token.line)
            bases.append(base)
            if not self.peek().is_punct(','):
                return bases
            self.pos += 1

    def parse_struct(self):
        markup = self.next()
        specifiers = self.parse_specifiers()
        if not self.peek().is_id('struct') and not self.peek().is_id('class'):
            self.error("USTRUCT must be followed by a struct definition")
        self.pos += 1
        self.skip_api_tokens()
        name = self.expect_id("a struct name").text
        bases = self.parse_bases(name)
        if len(bases) > 1:
            self.error(f"struct {name} may derive from one structure only", markup.line)
        parsed = Struct(name, bases[0] if bases else None, specifiers, markup.line)
        self.parse_body(parsed, 'public', name)
        if parsed.generated_body_line == 0 and not specifiers.has('NoExport'):
            self.error(f"struct {name} needs GENERATED_BODY()", markup.line)
        return parsed

    def parse_enum(self):
        markup = self.next()
        specifiers = self.parse_specifiers()
        if not self.peek().is_id('enum'):
            self.error("UENUM must be followed by an enum definition")
        self.pos += 1
        cpp_form = 'Regular'
        if self.peek().is_id('class') or self.peek().is_id('struct'):
            cpp_form = 'EnumClass'
            self.pos += 1
        name = self.expect_id("an enum name").text
        if not self.peek().is_punct(':'):
            self.error(f"UENUM {name} needs a fixed underlying type, as in 'enum class {name} : uint8'", markup.line)
        self.pos += 1
        underlying = self.expect_id("the underlying type").text
        if underlying not in INTEGER_TYPES:
            self.error(f"the underlying type of {name} must be one of {', '.join(INTEGER_TYPES)}")
        self.expect_punct('{', f"to open enum {name}")
        entries = []
        while not self.peek().is_punct('}'):
            entry_token = self.expect_id("an enumerator")
            meta = {}
            depth = 0
            while True:
                token = self.peek()
                if token.kind == 'eof':
                    self.error(f"unterminated enum {name}")
                if depth == 0 and (token.is_punct(',') or token.is_punct('}')):
                    break
                if token.is_id('UMETA'):
                    self.pos += 1
                    umeta = self.parse_specifiers()
                    for key, value, _ in umeta.items:
                        meta[key] = value if value is not None else ''
                    meta.update(umeta.meta)
                    continue
                if token.is_punct('(') or token.is_punct('{'):
                    depth += 1
                elif token.is_punct(')') or token.is_punct('}'):
                    depth -= 1
                self.pos += 1
            entries.append(EnumEntry(entry_token.text, meta, entry_token.line))
            if self.peek().is_punct(','):
                self.pos += 1
        self.pos += 1
        self.expect_punct(';', f"after enum {name}")
        return Enum(name, underlying, cpp_form, entries, specifiers, markup.line)

    # Members

    def parse_body(self, parsed, access, name):
        self.expect_punct('{', f"to open {name}")
        while True:
            token = self.peek()
            if token.kind == 'eof':
                self.error(f"unterminated body of {name}", parsed.line)
            if token.is_punct('}'):
                self.pos += 1
                self.expect_punct(';', f"after the body of {name}")
                return
            if token.kind == 'id' and token.text in ('public', 'protected', 'private') and self.peek(1).is_punct(':'):
                access = token.text
                self.pos += 2
            elif token.is_id('GENERATED_BODY'):
                if parsed.generated_body_line:
                    self.error(f"{name} has more than one GENERATED_BODY()")
                self.pos += 1
                self.expect_punct('(', "after GENERATED_BODY")
                self.expect_punct(')', "after GENERATED_BODY(")
                parsed.generated_body_line = token.line
            elif token.kind == 'id' and token.text in LEGACY_BODIES:
                self.error(f"{token.text} is not supported: use GENERATED_BODY()")
            elif token.is_id('UPROPERTY'):
                if isinstance(parsed, Class) and parsed.kind == 'native_interface':
                    self.error(f"interface {name} cannot have UPROPERTYs")
                parsed.properties.append(self.parse_property(access))
            elif token.is_id('UFUNCTION'):
                if isinstance(parsed, Struct):
                    self.error(f"struct {name} cannot have UFUNCTIONs")
                parsed.functions.append(self.parse_function(access))
            elif token.kind == 'id' and token.text in TYPE_MARKUP:
                self.error(f"{token.text} cannot be nested inside {name}")
            elif token.is_id(name) and self.peek(1).is_punct('(') and isinstance(parsed, Class):
                self.pos += 1
                start = self.pos
                self.skip_balanced('(', ')')
                if any(t.is_id('FObjectInitializer') for t in self.tokens[start:self.pos]):
                    parsed.has_initializer_constructor = True
            elif token.is_punct('{'):
                self.skip_balanced('{', '}')
            elif token.is_punct('('):
                self.skip_balanced('(', ')')
            else:
                self.pos += 1

    def collect_declaration(self, allow_body):
        """Tokens up to the ';' that ends a member declaration; an inline body ends it too when allowed."""
        tokens = []
        depth = 0
        seen_parameters = False
        while True:
            token = self.peek()
            if token.kind == 'eof':
                self.error("unterminated declaration")
            if depth == 0 and token.is_punct(';'):
                self.pos += 1
                return tokens
            if depth == 0 and token.is_punct('}'):
                self.error("expected ';' after the declaration")
            if depth == 0 and token.is_punct('{') and allow_body and seen_parameters:
                self.skip_balanced('{', '}')
                if self.peek().is_punct(';'):
                    self.pos += 1
                return tokens
            if token.kind == 'id' and token.text in TYPE_MARKUP + MEMBER_MARKUP:
                self.error(f"expected ';' before {token.text}")
            if token.is_punct('(') or token.is_punct('{') or token.is_punct('['):
                depth += 1
            elif token.is_punct(')') or token.is_punct('}') or token.is_punct(']'):
                depth -= 1
                if depth == 0 and token.is_punct(')'):
                    seen_parameters = True
            tokens.append(token)
            self.pos += 1

    def parse_property(self, access):
        markup = self.next()
        specifiers = self.parse_specifiers()
        tokens = self.collect_declaration(allow_body=False)
        if not tokens:
            self.error("UPROPERTY must be followed by a member declaration", markup.line)
        line = tokens[0].line
        for token in tokens:
            if token.is_id('static'):
                self.error("static members cannot be UPROPERTYs", token.line)
        angle = 0
        split = len(tokens)
        for index, token in enumerate(tokens):
            if token.is_punct('<'):
                angle += 1
            elif token.is_punct('>'):
                angle -= 1
            elif angle == 0 and token.kind == 'punct' and token.text in ('=', '{', ':', '[', ',', '('):
                split = index
                break
        if split < len(tokens) and tokens[split].text == ',':
            self.error("declare one member per UPROPERTY", line)
        if split < len(tokens) and tokens[split].text == '(':
            self.error("UPROPERTY must mark a data member; use UFUNCTION for functions", line)
        declarator = [t for t in tokens[:split] if not t.is_id('mutable')]
        if len(declarator) < 2 or declarator[-1].kind != 'id':
            self.error("expected a member type and name after UPROPERTY", line)
        prop = Property(declarator[-1].text, self.parse_type(declarator[:-1], line), specifiers, line, access)
        rest = tokens[split:]
        if rest and rest[0].is_punct(':'):
            if len(rest) < 2 or rest[1].text != '1' or (len(rest) > 2 and not rest[2].is_punct('=') and not rest[2].is_punct('{')):
                self.error(f"bitfield {prop.name} must be one bit wide", line)
            if prop.type.name not in ('uint8', 'uint16', 'uint32') or prop.type.args or prop.type.pointer:
                self.error(f"bitfield {prop.name} must be a uint8, uint16 or uint32 ': 1' member", line)
            prop.bitfield = True
        elif rest and rest[0].is_punct('['):
            end = next((i for i, t in enumerate(rest) if t.is_punct(']')), None)
            if end is None or end == 1:
                self.error(f"fixed-size array {prop.name} needs a size", line)
            prop.array_dim = ' '.join(t.text for t in rest[1:end])
        return prop

    def parse_function(self, access):
        markup = self.next()
        specifiers = self.parse_specifiers()
        tokens = self.collect_declaration(allow_body=True)
        if not tokens:
            self.error("UFUNCTION must be followed by a function declaration", markup.line)
        line = tokens[0].line
        index = 0
        is_static = is_virtual = False
        while index < len(tokens) and tokens[index].kind == 'id' and (tokens[index].text in FUNCTION_PREFIX_WORDS or _API_TOKEN.match(tokens[index].text)):
            is_static |= tokens[index].text == 'static'
            is_virtual |= tokens[index].text == 'virtual'
            index += 1
        angle = 0
        open_index = None
        for i in range(index, len(tokens)):
            if tokens[i].is_punct('<'):
                angle += 1
            elif tokens[i].is_punct('>'):
                angle -= 1
            elif angle == 0 and tokens[i].is_punct('('):
                open_index = i
                break
        if open_index is None or open_index - index < 2 or tokens[open_index - 1].kind != 'id':
            self.error("UFUNCTION must mark a member function declaration", line)
        name = tokens[open_index - 1].text
        return_tokens = tokens[index:open_index - 1]
        depth = 0
        close_index = None
        for i in range(open_index, len(tokens)):
            if tokens[i].is_punct('('):
                depth += 1
            elif tokens[i].is_punct(')'):
                depth -= 1
                if depth == 0:
                    close_index = i
                    break
        if close_index is None:
            self.error(f"unterminated parameter list of {name}", line)
        trailing = tokens[close_index + 1:]
        is_const = bool(trailing) and trailing[0].is_id('const')
        return_type = self.parse_type(return_tokens, line)
        if return_type.name == 'void' and not return_type.pointer:
            if return_type.is_const or return_type.ref:
                self.error(f"invalid return type of {name}", line)
            return_type = None
        params = [self.parse_param(group, line) for group in _split_commas(tokens[open_index + 1:close_index])]
        if len(params) == 1 and params[0] is None:
            params = []
        if any(p is None for p in params):
            self.error(f"invalid parameter list of {name}", line)
        return Function(name, return_type, params, specifiers, line, access, is_const, is_static, is_virtual)

    def parse_param(self, tokens, line):
        if len(tokens) == 1 and tokens[0].is_id('void'):
            return None
        if not tokens:
            return None
        uparam = None
        if tokens[0].is_id('UPARAM'):
            saved_tokens, saved_pos = self.tokens, self.pos
            self.tokens, self.pos = tokens, 1
            uparam = self.parse_specifiers()
            rest = tokens[self.pos:]
            self.tokens, self.pos = saved_tokens, saved_pos
            tokens = rest
        default = None
        for i, token in enumerate(tokens):
            if token.is_punct('='):
                default = ' '.join(t.text for t in tokens[i + 1:])
                tokens = tokens[:i]
                break
        if len(tokens) < 2 or tokens[-1].kind != 'id' or tokens[-1].text in ('const',):
            self.error("UFUNCTION parameters need a type and a name", tokens[0].line if tokens else line)
        return Param(tokens[-1].text, self.parse_type(tokens[:-1], tokens[-1].line), tokens[-1].line, default, uparam)

    def parse_type(self, tokens, line):
        if not tokens:
            self.error("missing type", line)
        parser = _TypeParser(tokens, self.path, line)
        parsed = parser.parse()
        if parser.pos != len(tokens):
            self.error(f"unexpected '{tokens[parser.pos].text}' in type", tokens[parser.pos].line)
        return parsed


class _TypeParser:
    def __init__(self, tokens, path, line):
        self.tokens = tokens
        self.path = path
        self.line = line
        self.pos = 0

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else None

    def error(self, message):
        token = self.peek()
        raise MarkupError(self.path, token.line if token else self.line, message)

    def parse(self):
        result = TypeRef('', line=self.line)
        while self.peek() and self.peek().kind == 'id' and self.peek().text in ('const', 'class', 'struct', 'enum', 'typename'):
            if self.peek().text == 'const':
                result.is_const = True
            self.pos += 1
        token = self.peek()
        name = ''
        if token and token.is_punct('::'):
            name = '::'
            self.pos += 1
            token = self.peek()
        if not token or token.kind != 'id':
            self.error("expected a type name")
        if token.text in ('unsigned', 'signed', 'long', 'short'):
            self.error(f"'{token.text}' types cannot be reflected: use int32, uint8, int64, ...")
        name += token.text
        result.line = token.line
        self.pos += 1
        while self.peek() and self.peek().is_punct('::'):
            self.pos += 1
            part = self.peek()
            if not part or part.kind != 'id':
                self.error("expected a name after '::'")
            name += '::' + part.text
            self.pos += 1
        result.name = name
        if self.peek() and self.peek().is_punct('<'):
            self.pos += 1
            while True:
                if self.peek() and self.peek().kind == 'num':
                    self.error(f"template arguments of {name} must be types")
                result.args.append(self.parse())
                token = self.peek()
                if token and token.is_punct(','):
                    self.pos += 1
                    continue
                if token and token.is_punct('>'):
                    self.pos += 1
                    break
                self.error(f"expected ',' or '>' in the arguments of {name}")
        while self.peek() and self.peek().kind in ('id', 'punct'):
            token = self.peek()
            if token.is_id('const'):
                if result.pointer:
                    result.const_pointer = True
                else:
                    result.is_const = True
            elif token.is_punct('*'):
                if result.pointer:
                    self.error("pointers to pointers cannot be reflected")
                if result.ref:
                    self.error("unexpected '*' after a reference")
                result.pointer = True
            elif token.is_punct('&') or token.is_punct('&&'):
                if result.ref:
                    self.error("unexpected second reference")
                result.ref = token.text
            else:
                break
            self.pos += 1
        return result


def _split_commas(tokens):
    groups = [[]]
    depth = 0
    for token in tokens:
        if token.kind == 'punct' and token.text in ('(', '<', '{', '['):
            depth += 1
        elif token.kind == 'punct' and token.text in (')', '>', '}', ']'):
            depth -= 1
        if depth == 0 and token.is_punct(','):
            groups.append([])
        else:
            groups[-1].append(token)
    if groups == [[]]:
        return []
    return groups


def _unescape(text):
    return text.replace('\\"', '"').replace('\\\\', '\\')
