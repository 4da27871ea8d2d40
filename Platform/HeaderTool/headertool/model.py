"""What the parser finds in a header: reflected types with their members, as written."""

from dataclasses import dataclass, field


@dataclass
class TypeRef:
    """A C++ type as written: 'const TArray<FFoo>&' is TypeRef('TArray', [TypeRef('FFoo')], const, ref='&')."""
    name: str
    args: list = field(default_factory=list)
    is_const: bool = False       # const on the value (or on the pointee of a pointer)
    pointer: bool = False
    const_pointer: bool = False  # 'T* const'
    ref: str = None              # '&', '&&' or None
    line: int = 0

    def value_cpp(self):
        """The type of a variable holding the value: top-level const and references dropped."""
        text = self.name
        if self.args:
            inner = ', '.join(a.value_cpp() for a in self.args)
            text += '<' + inner + (' >' if inner.endswith('>') else '>')
        if self.pointer:
            return ('const ' if self.is_const else '') + text + '*'
        return text

    def declared_cpp(self):
        """The type as declared, with const and reference, for repeating a signature."""
        text = self.value_cpp()
        if self.is_const and not self.pointer:
            text = 'const ' + text
        if self.const_pointer:
            text += ' const'
        if self.ref:
            text += self.ref
        return text


@dataclass
class Specifiers:
    """A markup macro's argument list: ordered (key, value) items plus the meta=(...) entries."""
    items: list = field(default_factory=list)  # (key, value, line); value is None, a string or a list of strings
    meta: dict = field(default_factory=dict)
    line: int = 0

    def has(self, key):
        return any(k.lower() == key.lower() for k, _, _ in self.items)

    def get(self, key):
        for k, v, _ in self.items:
            if k.lower() == key.lower():
                return v
        return None


@dataclass
class Property:
    name: str
    type: TypeRef
    specifiers: Specifiers
    line: int
    access: str
    bitfield: bool = False
    array_dim: str = None  # the text inside '[...]' of a fixed-size array member


@dataclass
class Param:
    name: str
    type: TypeRef
    line: int
    default: str = None
    uparam: Specifiers = None


@dataclass
class Function:
    name: str
    return_type: TypeRef  # None for void
    params: list
    specifiers: Specifiers
    line: int
    access: str
    is_const: bool = False
    is_static: bool = False
    is_virtual: bool = False


@dataclass
class Class:
    """A UCLASS, a UINTERFACE's U-class, or (kind 'native_interface') the I-class that follows it."""
    name: str
    kind: str  # 'class', 'interface' or 'native_interface'
    super_name: str
    other_bases: list
    specifiers: Specifiers
    line: int
    generated_body_line: int = 0
    properties: list = field(default_factory=list)
    functions: list = field(default_factory=list)
    has_initializer_constructor: bool = False


@dataclass
class Struct:
    name: str
    super_name: str
    specifiers: Specifiers
    line: int
    generated_body_line: int = 0
    properties: list = field(default_factory=list)


@dataclass
class EnumEntry:
    name: str
    meta: dict
    line: int


@dataclass
class Enum:
    name: str
    underlying: str
    cpp_form: str  # 'EnumClass' or 'Regular'
    entries: list
    specifiers: Specifiers
    line: int


@dataclass
class Header:
    path: str
    classes: list = field(default_factory=list)     # in order of appearance, I-classes included
    structs: list = field(default_factory=list)
    enums: list = field(default_factory=list)
    includes: list = field(default_factory=list)    # (included name, line)
    # Object classes named by pointer in dynamic delegate signatures: declared ahead in X.generated.h.
    delegate_classes: list = field(default_factory=list)

    def has_markup(self):
        return bool(self.classes or self.structs or self.enums or self.delegate_classes)
