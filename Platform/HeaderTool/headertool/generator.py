"""Writes a header's reflection code: its X.generated.h (GENERATED_BODY bodies) and X.gen.cpp (the data)."""

import os
import re

from .errors import MarkupError
from . import markup_flags

NUMERIC_PROPERTIES = {
    'int8': 'FInt8Property', 'int16': 'FInt16Property', 'int32': 'FIntProperty', 'int64': 'FInt64Property',
    'uint8': 'FByteProperty', 'uint16': 'FUInt16Property', 'uint32': 'FUInt32Property', 'uint64': 'FUInt64Property',
    'float': 'FFloatProperty', 'double': 'FDoubleProperty',
}
STRING_PROPERTIES = {'FString': 'FStrProperty', 'FName': 'FNameProperty', 'FText': 'FTextProperty'}
NOT_REFLECTABLE = {
    'int': 'int32', 'char': 'uint8 or int8', 'wchar_t': 'FString', 'TCHAR': 'FString', 'size_t': 'uint64',
    'long': 'int64', 'short': 'int16', 'unsigned': 'uint32', 'signed': 'int32', 'SIZE_T': 'uint64',
}
CONTAINERS = ('TArray', 'TMap', 'TSet')
POINTER_WRAPPERS = ('TSubclassOf', 'TSoftObjectPtr', 'TSoftClassPtr', 'TWeakObjectPtr', 'TScriptInterface')
R = 'Kestrane::Reflection'


def file_id(module, header_path):
    stem = os.path.basename(header_path)
    return 'FID_' + re.sub(r'[^A-Za-z0-9]', '_', module) + '_' + re.sub(r'[^A-Za-z0-9]', '_', stem)


def cpp_string(text):
    return 'TEXT("' + text.replace('\\', '\\\\').replace('"', '\\"') + '")'


def flags_expr(flags, none):
    return ' | '.join(flags) if flags else none


def _is_interface_base(name):
    return len(name) > 1 and name[0] == 'I' and name[1].isupper()


def _is_object_class_name(name):
    return len(name) > 1 and name[0] in 'UA' and name[1].isupper()


class _Context:
    """Shared state while one header is written: the classes it references by shell function."""

    def __init__(self, header, module):
        self.header = header
        self.path = header.path
        self.module = module
        self.package = '/Script/' + module
        self.class_shells = []
        self.struct_shells = []

    def need_class(self, name):
        if name not in self.class_shells:
            self.class_shells.append(name)
        return f'Z_ClassShell_{name}()'

    def need_struct(self, name):
        if name not in self.struct_shells:
            self.struct_shells.append(name)
        return f'&Z_StructShell_{name}'

    def fail(self, line, message):
        raise MarkupError(self.path, line, message)


class _PropertyWriter:
    """Emits the statements that make one property (and its inner properties) in a build function."""

    def __init__(self, ctx):
        self.ctx = ctx
        self.lines = []
        self.counter = 0

    def emit(self, type_ref, owner, name, offset, flags, where, inner=False):
        ctx = self.ctx
        line = type_ref.line
        var = f'P{self.counter}'
        self.counter += 1
        tname = type_ref.name
        if type_ref.ref:
            ctx.fail(line, f"{where}: references cannot be reflected members")
        if tname in NOT_REFLECTABLE:
            ctx.fail(line, f"{where}: '{tname}' cannot be reflected; use {NOT_REFLECTABLE[tname]}")
        if type_ref.pointer:
            if type_ref.args:
                ctx.fail(line, f"{where}: pointers to templates cannot be reflected")
            if tname == 'UClass':
                self.lines.append(f'FProperty* {var} = new FClassProperty({owner}, {name}, {offset}, {flags}, {ctx.need_class("UObject")});')
            elif _is_object_class_name(tname):
                self.lines.append(f'FProperty* {var} = new FObjectProperty({owner}, {name}, {offset}, {flags}, {ctx.need_class(tname)});')
            else:
                ctx.fail(line, f"{where}: only pointers to UObject classes can be reflected, not '{tname}*'")
            return var
        if tname == 'void':
            ctx.fail(line, f"{where}: void cannot be reflected")
        if tname == 'bool':
            self.lines.append(f'FProperty* {var} = new FBoolProperty({owner}, {name}, {offset}, {flags});')
            return var
        if tname in NUMERIC_PROPERTIES:
            self.lines.append(f'FProperty* {var} = new {NUMERIC_PROPERTIES[tname]}({owner}, {name}, {offset}, {flags});')
            return var
        if tname in STRING_PROPERTIES:
            self.lines.append(f'FProperty* {var} = new {STRING_PROPERTIES[tname]}({owner}, {name}, {offset}, {flags});')
            return var
        if tname in CONTAINERS:
            if inner:
                ctx.fail(line, f"{where}: containers inside containers cannot be reflected")
            expected = 2 if tname == 'TMap' else 1
            if len(type_ref.args) != expected:
                ctx.fail(line, f"{where}: {tname} takes {expected} type argument{'s' if expected > 1 else ''} (custom allocators and key functions cannot be reflected)")
            cpp = type_ref.value_cpp()
            kind = {'TArray': 'Array', 'TMap': 'Map', 'TSet': 'Set'}[tname]
            self.lines.append(f'F{kind}Property* {var} = new F{kind}Property({owner}, {name}, {offset}, {flags}, {R}::{kind}Ops<{cpp}>());')
            if tname == 'TMap':
                self.emit(type_ref.args[0], var, name[:-2] + '_Key")', '0', 'CPF_None', where, inner=True)
                self.emit(type_ref.args[1], var, name, '0', 'CPF_None', where, inner=True)
            else:
                self.emit(type_ref.args[0], var, name, '0', 'CPF_None', where, inner=True)
            return var
        if tname == 'TEnumAsByte':
            if len(type_ref.args) != 1 or type_ref.args[0].args or type_ref.args[0].pointer:
                ctx.fail(line, f"{where}: TEnumAsByte takes one enumeration")
            self.lines.append(f'FProperty* {var} = new FByteProperty({owner}, {name}, {offset}, {flags}, StaticEnum<{type_ref.args[0].name}>());')
            return var
        if tname in POINTER_WRAPPERS:
            if len(type_ref.args) != 1 or type_ref.args[0].args or type_ref.args[0].pointer:
                ctx.fail(line, f"{where}: {tname} takes one class name")
            target = type_ref.args[0].name
            if tname == 'TScriptInterface':
                if not _is_interface_base(target):
                    ctx.fail(line, f"{where}: TScriptInterface takes an interface class (IName)")
                self.lines.append(f'FProperty* {var} = new FInterfaceProperty({owner}, {name}, {offset}, {flags}, {ctx.need_class("U" + target[1:])});')
                return var
            if not _is_object_class_name(target):
                ctx.fail(line, f"{where}: {tname} takes a UObject class, not '{target}'")
            kind = {'TSubclassOf': 'FClassProperty', 'TSoftObjectPtr': 'FSoftObjectProperty', 'TSoftClassPtr': 'FSoftClassProperty',
                    'TWeakObjectPtr': 'FWeakObjectProperty'}[tname]
            self.lines.append(f'FProperty* {var} = new {kind}({owner}, {name}, {offset}, {flags}, {ctx.need_class(target)});')
            return var
        if type_ref.args:
            ctx.fail(line, f"{where}: {tname}<...> cannot be reflected")
        if _is_object_class_name(tname) and '::' not in tname:
            ctx.fail(line, f"{where}: objects of class {tname} must be held by pointer ({tname}*)")
        if _is_interface_base(tname):
            ctx.fail(line, f"{where}: interfaces are held by TScriptInterface<{tname}>")
        # Structures, enumerations and dynamic delegates: the C++ type decides (UObject/GeneratedCppIncludes.h).
        self.lines.append(f'FProperty* {var} = {R}::NewLeafProperty<{tname}>({owner}, {name}, {offset}, {flags});')
        return var


_DECLARATION = re.compile(r'^(\s*)(?:F\w+|UFunction)\* (P\d+|Function) = (.*)$')


def drop_unused_variables(lines):
    """Turns 'FProperty* P3 = new ...;' into 'new ...;' where P3 is not used again, so no warning fires."""
    text = '\n'.join(lines)
    result = []
    for line in lines:
        match = _DECLARATION.match(line)
        if match and len(re.findall(r'\b' + match.group(2) + r'\b', text)) == 1:
            line = match.group(1) + match.group(3)
        result.append(line)
    return result


def _meta_lines(var, meta):
    return [f'{var}->SetMetaData({cpp_string(k)}, {cpp_string(v)});' for k, v in meta.items()]


def _meta_array(name, meta):
    """A static array of key/value pairs, or nothing when empty; returns (lines, pointer, count)."""
    if not meta:
        return [], 'nullptr', '0'
    lines = [f'static const {R}::FMetaDataPair {name}[] = {{']
    lines += [f'\t{{ {cpp_string(k)}, {cpp_string(v)} }},' for k, v in meta.items()]
    lines.append('};')
    return lines, name, f'UE_ARRAY_COUNT({name})'


class HeaderGenerator:
    def __init__(self, header, module):
        self.header = header
        self.module = module
        self.ctx = _Context(header, module)
        self.fid = file_id(module, header.path)
        self.body_macros = []
        self.forward = []
        self.cpp = []
        self.member_access_written = False

    def generate(self):
        """Returns (generated header text, gen.cpp text)."""
        header = self.header
        interfaces = {c.name: c for c in header.classes if c.kind == 'native_interface'}
        for enum in header.enums:
            self.write_enum(enum)
        for struct in header.structs:
            self.write_struct(struct)
        for parsed in header.classes:
            if parsed.kind == 'native_interface':
                continue
            native = interfaces.get('I' + parsed.name[1:]) if parsed.kind == 'interface' else None
            self.write_class(parsed, native)
        return self.header_text(), self.cpp_text()

    # Output files

    def header_text(self):
        base = os.path.basename(self.header.path)
        stem = os.path.splitext(base)[0]
        guard = self.fid + '_generated_h'
        out = [f'// Generated by the header tool from {base}. Do not edit.',
               f'#ifdef {guard}',
               f'#error "{stem}.generated.h is included twice: is #pragma once missing from {base}?"',
               '#endif',
               f'#define {guard}',
               '',
               '#include "UObject/ObjectMacros.h"',
               '#include "UObject/Class.h"',
               '',
               '#undef CURRENT_FILE_ID',
               f'#define CURRENT_FILE_ID {self.fid}',
               '']
        out += [f'class {name};' for name in self.header.delegate_classes]
        out += self.forward
        for macro_name, lines in self.body_macros:
            out.append('')
            out.append(f'#define {macro_name} \\')
            out += ['\t' + l + ' \\' for l in lines]
            out.append('')
        return '\n'.join(out) + '\n'

    def cpp_text(self):
        base = os.path.basename(self.header.path)
        out = [f'// Generated by the header tool from {base}. Do not edit.']
        if not self.header.has_markup():
            return out[0] + '\n'
        out += ['#include "UObject/GeneratedCppIncludes.h"',
                f'#include "{os.path.abspath(self.header.path)}"',
                '',
                '// Offsets of members of non-standard-layout classes are taken here on purpose: GCC lays them out predictably.',
                '#pragma GCC diagnostic ignored "-Winvalid-offsetof"',
                '']
        for name in self.ctx.class_shells:
            out.append(f'UClass* Z_ClassShell_{name}();')
        for name in self.ctx.struct_shells:
            out.append(f'UScriptStruct* Z_StructShell_{name}();')
        out.append('')
        out += self.cpp
        return '\n'.join(out) + '\n'

    # Enumerations

    def write_enum(self, enum):
        ctx = self.ctx
        meta = markup_flags.enum_meta(enum, ctx.path)
        keyword = 'enum class' if enum.cpp_form == 'EnumClass' else 'enum'
        self.forward.append(f'{keyword} {enum.name} : {enum.underlying};')
        self.forward.append(f'template <> UEnum* StaticEnum<{enum.name}>();')
        seen = set()
        for entry in enum.entries:
            if entry.name in seen:
                ctx.fail(entry.line, f"enumerator {entry.name} appears twice")
            seen.add(entry.name)
        c = self.cpp
        c.append(f'UEnum* Z_EnumShell_{enum.name}()')
        c.append('{')
        entries_ptr, entries_count = 'nullptr', '0'
        if enum.entries:
            c.append(f'\tstatic const {R}::FEnumEntryParams Entries[] = {{')
            for entry in enum.entries:
                full = entry.name if enum.cpp_form == 'Regular' else f'{enum.name}::{entry.name}'
                c.append(f'\t\t{{ {cpp_string(full)}, static_cast<int64>({enum.name}::{entry.name}) }},')
            c.append('\t};')
            entries_ptr, entries_count = 'Entries', 'UE_ARRAY_COUNT(Entries)'
        entry_meta = [(i, k, v) for i, e in enumerate(enum.entries) for k, v in e.meta.items()]
        entry_meta_ptr, entry_meta_count = 'nullptr', '0'
        if entry_meta:
            c.append(f'\tstatic const {R}::FEnumEntryMetaData EntryMeta[] = {{')
            for i, k, v in entry_meta:
                c.append(f'\t\t{{ {i}, {cpp_string(k)}, {cpp_string(v)} }},')
            c.append('\t};')
            entry_meta_ptr, entry_meta_count = 'EntryMeta', 'UE_ARRAY_COUNT(EntryMeta)'
        meta_lines, meta_ptr, meta_count = _meta_array('Meta', meta)
        c += ['\t' + l for l in meta_lines]
        c.append(f'\tstatic UEnum* Shell = {R}::NewEnumShell({R}::FEnumParams{{ {cpp_string(ctx.package)}, {cpp_string(enum.name)}, '
                 f'UEnum::ECppForm::{enum.cpp_form}, {entries_ptr}, {entries_count}, {entry_meta_ptr}, {entry_meta_count}, {meta_ptr}, {meta_count} }});')
        c.append('\treturn Shell;')
        c.append('}')
        c.append(f'template <> UEnum* StaticEnum<{enum.name}>() {{ return {R}::Registered(Z_EnumShell_{enum.name}()); }}')
        c.append(f'static const {R}::FRegistrant Z_Registrant_{enum.name}([] {{ Z_EnumShell_{enum.name}(); }});')
        c.append('')

    # Structures

    def write_struct(self, struct):
        ctx = self.ctx
        meta = markup_flags.struct_meta(struct, ctx.path)
        noexport = struct.specifiers.has('NoExport')
        if not struct.name.startswith('F'):
            ctx.fail(struct.line, f"structure {struct.name} must start with F")
        self.check_unique_members(struct.properties, [], struct.name)
        reflect = f'Z_Reflect_{struct.name}'
        if not noexport:
            body = [f'friend struct {reflect};', 'static UScriptStruct* StaticStruct();']
            if struct.super_name:
                body.append(f'using Super = {struct.super_name};')
            self.body_macros.append((f'{self.fid}_{struct.generated_body_line}_GENERATED_BODY', body))
        writer = _PropertyWriter(ctx)
        mirror = f'Z_Mirror_{struct.name}'
        owner_type = mirror if noexport else struct.name
        for prop in struct.properties:
            if noexport and (prop.bitfield or prop.array_dim):
                ctx.fail(prop.line, f"{struct.name}::{prop.name}: bitfields and fixed-size arrays cannot be declared for reflection here")
            self.write_member_property(writer, prop, 'Struct', owner_type, reflect, 'struct', struct.name)
        c = self.cpp
        checks = []
        if noexport:
            # The real type's members may be private: an explicit instantiation may name them anyway, so the
            # offsets the declaration implies are checked against the real members when the structure is built.
            if not self.member_access_written:
                c.append('template <class Tag, auto Member>')
                c.append('struct Z_MemberAccess')
                c.append('{')
                c.append('\tfriend constexpr auto Z_GetMember(Tag) { return Member; }')
                c.append('};')
                self.member_access_written = True
            for prop in struct.properties:
                tag = f'Z_Tag_{struct.name}_{prop.name}'
                c.append(f'struct {tag} {{ friend constexpr auto Z_GetMember({tag}); }};')
                c.append(f'template struct Z_MemberAccess<{tag}, &{struct.name}::{prop.name}>;')
                checks.append(f'checkf({R}::MemberOffset(Sample, Z_GetMember({tag}{{}})) == offsetof({mirror}, {prop.name}), '
                              f'"{struct.name}::{prop.name} is not where the declaration for reflection puts it");')
            c.append(f'// The declaration read for reflection must list every member of {struct.name}, in order.')
            c.append(f'struct {mirror}')
            c.append('{')
            for prop in struct.properties:
                c.append(f'\t{prop.type.value_cpp()} {prop.name};')
            c.append('};')
            c.append(f'static_assert(sizeof({mirror}) == sizeof({struct.name}) && alignof({mirror}) <= alignof({struct.name}), '
                     f'"{struct.name}: the members declared for reflection do not match the type");')
        c.append(f'struct {reflect}')
        c.append('{')
        c += ['\t' + l for l in self.bit_accessors(struct.properties, struct.name)]
        c.append('\tstatic void Build(UScriptStruct* Struct)')
        c.append('\t{')
        if checks:
            c.append(f'\t\tconst {struct.name} Sample{{}};')
            c += ['\t\t' + l for l in checks]
        c += ['\t\t' + l for l in writer.lines]
        c.append('\t}')
        c.append('};')
        super_shell = ctx.need_struct(struct.super_name) if struct.super_name else 'nullptr'
        c.append(f'UScriptStruct* Z_StructShell_{struct.name}()')
        c.append('{')
        meta_lines, meta_ptr, meta_count = _meta_array('Meta', meta)
        c += ['\t' + l for l in meta_lines]
        c.append(f'\tstatic UScriptStruct* Shell = {R}::NewStructShell({R}::FStructParams{{ {cpp_string(ctx.package)}, {cpp_string(struct.name[1:])}, '
                 f'{super_shell}, {R}::GetCppValueOps<{struct.name}>(), &{reflect}::Build, {meta_ptr}, {meta_count} }});')
        c.append('\treturn Shell;')
        c.append('}')
        if noexport:
            c.append(f'UScriptStruct* TBaseStructure<{struct.name}>::Get() {{ return {R}::Registered(Z_StructShell_{struct.name}()); }}')
        else:
            c.append(f'UScriptStruct* {struct.name}::StaticStruct() {{ return {R}::Registered(Z_StructShell_{struct.name}()); }}')
        c.append(f'static const {R}::FRegistrant Z_Registrant_{struct.name}([] {{ Z_StructShell_{struct.name}(); }});')
        c.append('')

    # Classes and interfaces

    def write_class(self, parsed, native):
        ctx = self.ctx
        flags, meta, within, config = markup_flags.class_flags(parsed, ctx.path)
        name = parsed.name
        if parsed.kind == 'interface':
            if not name.startswith('U'):
                ctx.fail(parsed.line, f"interface class {name} must start with U")
            if native is None:
                ctx.fail(parsed.line, f"UINTERFACE {name} must be followed by class I{name[1:]}")
        elif not _is_object_class_name(name):
            ctx.fail(parsed.line, f"class {name} must start with U (objects) or A (actors)")
        functions = native.functions if native else parsed.functions
        if parsed.kind == 'interface' and parsed.functions:
            ctx.fail(parsed.functions[0].line, f"declare the functions of interface {name} in I{name[1:]}")
        self.check_unique_members(parsed.properties, functions, name)
        reflect = f'Z_Reflect_{name}'
        body = ['public:', f'using ThisClass = {name};', f'using Super = {parsed.super_name};', 'static UClass* StaticClass();',
                'static void Z_InternalConstructor(const FObjectInitializer& Initializer);', f'friend struct {reflect};', 'private:']
        self.body_macros.append((f'{self.fid}_{parsed.generated_body_line}_GENERATED_BODY', body))
        owner_kind = 'native_interface' if native else 'class'
        if native:
            native_body = ['public:', f'using UClassType = {name};', f'using ThisClass = {native.name};']
            for func in functions:
                if self.is_event(func):
                    native_body.append('static ' + self.execute_signature(func, declaration=True) + ';')
            native_body += [f'friend struct {reflect};', 'private:']
            self.body_macros.append((f'{self.fid}_{native.generated_body_line}_GENERATED_BODY', native_body))

        writer = _PropertyWriter(ctx)
        for prop in parsed.properties:
            self.write_member_property(writer, prop, 'Class', name, reflect, 'class', name)
        function_blocks = []
        helpers = []
        for func in functions:
            blocks, helper = self.write_function(func, parsed, native, owner_kind)
            function_blocks += blocks
            helpers += helper
        interface_lines = []
        for base in parsed.other_bases:
            if _is_interface_base(base):
                shell = ctx.need_class('U' + base[1:])
                interface_lines.append(f'{R}::AddNativeInterface(Class, {shell}, [](UObject* Object) -> void* {{ return static_cast<{base}*>(static_cast<{name}*>(Object)); }});')
        for prop in parsed.properties:
            notify = markup_flags.property_flags(prop, 'class', ctx.path)[2]
            if notify and not any(f.name == notify for f in functions):
                ctx.fail(prop.line, f"replication notify {notify} of {prop.name} must be a UFUNCTION of {name}")
            if notify and any(f.name == notify and f.params for f in functions):
                ctx.fail(prop.line, f"replication notify {notify} of {prop.name} must take no parameters")

        c = self.cpp
        c.append(f'struct {reflect}')
        c.append('{')
        c += ['\t' + l for l in self.bit_accessors(parsed.properties, name)]
        c += ['\t' + l for l in helpers]
        c.append('\tstatic void Build(UClass* Class)')
        c.append('\t{')
        c += ['\t\t' + l for l in writer.lines]
        c += ['\t\t' + l for l in function_blocks]
        c += ['\t\t' + l for l in interface_lines]
        c.append('\t}')
        c.append('};')
        if parsed.super_name in ('UObject',) or _is_object_class_name(parsed.super_name):
            super_shell = '&Z_ClassShell_' + parsed.super_name
            ctx.need_class(parsed.super_name)
        else:
            ctx.fail(parsed.line, f"class {name} must derive from a UObject class first, not {parsed.super_name}")
        c.append(f'UClass* Z_ClassShell_{name}()')
        c.append('{')
        meta_lines, meta_ptr, meta_count = _meta_array('Meta', meta)
        c += ['\t' + l for l in meta_lines]
        c.append(f'\tstatic UClass* Shell = {R}::NewClassShell({R}::FClassParams{{ {cpp_string(ctx.package)}, {cpp_string(name[1:])}, {super_shell}, '
                 f'sizeof({name}), alignof({name}), {flags_expr(flags, "CLASS_None")}, &{name}::Z_InternalConstructor, &{name}::AddReferencedObjects, '
                 f'&{reflect}::Build, {cpp_string(within) if within else "nullptr"}, {cpp_string(config) if config else "nullptr"}, {meta_ptr}, {meta_count}, u\'{name[0]}\' }});')
        c.append('\treturn Shell;')
        c.append('}')
        c.append(f'UClass* {name}::StaticClass() {{ return {R}::Registered(Z_ClassShell_{name}()); }}')
        construct = f'{name}(Initializer)' if parsed.has_initializer_constructor else f'{name}()'
        c.append(f'void {name}::Z_InternalConstructor(const FObjectInitializer& Initializer) {{ ::new ({R}::GetConstructionMemory(Initializer)) {construct}; }}')
        c.append(f'static const {R}::FRegistrant Z_Registrant_{name}([] {{ Z_ClassShell_{name}(); }});')
        c.append('')
        for func in functions:
            if native and self.is_event(func):
                self.write_execute(func, parsed, native)
                self.write_interface_stub(func, native)
            elif not native and (self.is_event(func) or self.is_remote(func)):
                self.write_event_wrapper(func, parsed)

    def check_unique_members(self, properties, functions, owner):
        seen = {}
        for member in list(properties) + list(functions):
            key = member.name.lower()
            if key in seen:
                self.ctx.fail(member.line, f"{owner} already has a reflected member named {member.name} (line {seen[key]}); overloads cannot be reflected")
            seen[key] = member.line

    def bit_accessors(self, properties, owner_type):
        lines = []
        for prop in properties:
            if prop.bitfield:
                lines.append(f'static bool GetBit_{prop.name}(const void* Container) {{ return static_cast<const {owner_type}*>(Container)->{prop.name}; }}')
                lines.append(f'static void SetBit_{prop.name}(void* Container, bool bValue) {{ static_cast<{owner_type}*>(Container)->{prop.name} = bValue; }}')
        return lines

    def write_member_property(self, writer, prop, owner_var, owner_type, reflect, owner_kind, owner_name):
        ctx = self.ctx
        flags, meta, notify = markup_flags.property_flags(prop, owner_kind, ctx.path)
        where = f'{owner_name}::{prop.name}'
        writer.lines.append('{')
        start = len(writer.lines)
        if prop.bitfield:
            var = f'P{writer.counter}'
            writer.counter += 1
            writer.lines.append(f'FProperty* {var} = new FBoolProperty({owner_var}, {cpp_string(prop.name)}, {flags_expr(flags, "CPF_None")}, '
                                f'&{reflect}::GetBit_{prop.name}, &{reflect}::SetBit_{prop.name});')
        else:
            var = writer.emit(prop.type, owner_var, cpp_string(prop.name), f'offsetof({owner_type}, {prop.name})', flags_expr(flags, 'CPF_None'), where)
        if prop.array_dim:
            if prop.type.name in CONTAINERS:
                ctx.fail(prop.line, f"{where}: fixed-size arrays of containers cannot be reflected")
            writer.lines.append(f'{R}::SetArrayDim({var}, static_cast<int32>(std::extent_v<decltype({owner_type}::{prop.name})>));')
        if notify:
            writer.lines.append(f'{var}->RepNotifyFunc = FName({cpp_string(notify)});')
        writer.lines += _meta_lines(var, meta)
        writer.lines[start:] = ['\t' + l for l in drop_unused_variables(writer.lines[start:])]
        writer.lines.append('}')

    # Functions

    @staticmethod
    def is_event(func):
        return func.specifiers.has('BlueprintNativeEvent') or func.specifiers.has('BlueprintImplementableEvent')

    @staticmethod
    def is_remote(func):
        return any(func.specifiers.has(k) for k in ('Server', 'Client', 'NetMulticast'))

    @staticmethod
    def has_parms(func):
        return bool(func.params) or func.return_type is not None

    def parms_struct(self, func):
        lines = [f'struct FParms_{func.name}', '{']
        for param in func.params:
            if param.type.name == 'void':
                self.ctx.fail(param.line, f"parameter {param.name} of {func.name} cannot be void")
            lines.append(f'\t{param.type.value_cpp()} {param.name}{{}};')
        if func.return_type is not None:
            lines.append(f'\t{func.return_type.value_cpp()} ReturnValue{{}};')
        lines.append('};')
        return lines

    def write_function(self, func, parsed, native, owner_kind):
        """Returns (statements for Build, members of the reflection struct)."""
        ctx = self.ctx
        flags, meta = markup_flags.function_flags(func, owner_kind, ctx.path)
        for param in func.params:
            if param.name == 'ReturnValue':
                ctx.fail(param.line, f"{func.name}: a parameter cannot be named ReturnValue")
            if param.type.ref == '&&':
                ctx.fail(param.line, f"{func.name}: rvalue reference parameters cannot be reflected")
        helpers = []
        parms = f'FParms_{func.name}'
        if self.has_parms(func):
            helpers += self.parms_struct(func)
        thunk = 'nullptr'
        if 'FUNC_Native' in flags:
            thunk = f'&Thunk_{func.name}'
            helpers += self.thunk(func, parsed, native)
        blocks = ['{']
        size = f'sizeof({parms})' if self.has_parms(func) else '0'
        blocks.append(f'\tUFunction* Function = {R}::NewFunction(Class, {cpp_string(func.name)}, {flags_expr(flags, "FUNC_None")}, {size}, {thunk});')
        writer = _PropertyWriter(ctx)
        for param in func.params:
            pflags = ['CPF_Parm']
            if param.type.ref == '&' and not param.type.is_const:
                pflags += ['CPF_OutParm', 'CPF_ReferenceParm']
            elif param.type.is_const and not param.type.pointer:
                pflags.append('CPF_ConstParm')
                if param.type.ref:
                    pflags.append('CPF_ReferenceParm')
            stripped = _strip_reference(param.type)
            writer.emit(stripped, 'Function', cpp_string(param.name), f'offsetof({parms}, {param.name})', ' | '.join(pflags), f'{parsed.name}::{func.name}({param.name})')
            if param.default is not None:
                meta[f'CPP_Default_{param.name}'] = param.default
        if func.return_type is not None:
            writer.emit(_strip_reference(func.return_type), 'Function', 'TEXT("ReturnValue")', f'offsetof({parms}, ReturnValue)',
                        'CPF_Parm | CPF_OutParm | CPF_ReturnParm', f'return value of {parsed.name}::{func.name}')
        blocks += ['\t' + l for l in writer.lines]
        blocks += ['\t' + l for l in _meta_lines('Function', meta)]
        blocks.append('}')
        return drop_unused_variables(blocks), helpers

    def thunk(self, func, parsed, native):
        args = ', '.join(f'Parms.{p.name}' for p in func.params)
        remote = self.is_remote(func)
        target_name = func.name + ('_Implementation' if (self.is_event(func) or remote) else '')
        lines = [f'static void Thunk_{func.name}(UObject* Context, void* RawParms)', '{']
        if self.has_parms(func):
            lines.append(f'\tFParms_{func.name}& Parms = *static_cast<FParms_{func.name}*>(RawParms);')
        else:
            lines.append('\t(void)RawParms;')
        assign = 'Parms.ReturnValue = ' if func.return_type is not None else ''
        if native:
            lines.append(f'\t{native.name}* Interface = static_cast<{native.name}*>(Context->GetInterfaceAddress({self.ctx.need_class(parsed.name)}));')
            lines.append('\tif (Interface != nullptr)')
            lines.append('\t{')
            lines.append(f'\t\t{assign}Interface->{target_name}({args});')
            lines.append('\t}')
        elif func.is_static:
            lines.append('\t(void)Context;')
            lines.append(f'\t{assign}{parsed.name}::{target_name}({args});')
        else:
            lines.append(f'\t{parsed.name}* Object = static_cast<{parsed.name}*>(Context);')
            if remote and func.specifiers.has('WithValidation'):
                lines.append(f'\tif (!Object->{func.name}_Validate({args}))')
                lines.append('\t{')
                lines.append('\t\treturn;')
                lines.append('\t}')
            lines.append(f'\t{assign}Object->{target_name}({args});')
        lines.append('}')
        return lines

    def parameter_list(self, func):
        return ', '.join(f'{p.type.declared_cpp()} {p.name}' for p in func.params)

    def execute_signature(self, func, declaration):
        ret = func.return_type.declared_cpp() if func.return_type else 'void'
        obj = 'const UObject* O' if func.is_const else 'UObject* O'
        params = self.parameter_list(func)
        name = f'Execute_{func.name}' if declaration else f'I{func.name}'
        return f'{ret} {name}({obj}{", " + params if params else ""})'

    def call_lines(self, func, object_expr, class_name):
        """Statements that fill the parameter block, run the event on object_expr and hand results back."""
        lines = []
        block = 'nullptr'
        if self.has_parms(func):
            lines.append(f'Z_Reflect_{class_name}::FParms_{func.name} Z_Parms;')
            for param in func.params:
                lines.append(f'Z_Parms.{param.name} = {param.name};')
            block = '&Z_Parms'
        lines.append(f'static const FName Z_Name({cpp_string(func.name)});')
        lines.append(f'{object_expr}->ProcessEvent({object_expr}->FindFunctionChecked(Z_Name), {block});')
        for param in func.params:
            if param.type.ref == '&' and not param.type.is_const:
                lines.append(f'{param.name} = Z_Parms.{param.name};')
        if func.return_type is not None:
            lines.append('return Z_Parms.ReturnValue;')
        return lines

    def write_execute(self, func, parsed, native):
        ret = func.return_type.declared_cpp() if func.return_type else 'void'
        obj = 'const UObject* O' if func.is_const else 'UObject* O'
        params = self.parameter_list(func)
        c = self.cpp
        c.append(f'{ret} {native.name}::Execute_{func.name}({obj}{", " + params if params else ""})')
        c.append('{')
        c.append('\tcheck(O != nullptr);')
        c.append(f'\tcheckf(O->GetClass()->ImplementsInterface({self.ctx.need_class(parsed.name)}), "{native.name}::Execute_{func.name}: the object does not implement {parsed.name}");')
        c.append(f'\tUObject* Object = const_cast<UObject*>(O);')
        c += ['\t' + l for l in self.call_lines(func, 'Object', parsed.name)]
        c.append('}')
        c.append('')

    def write_interface_stub(self, func, native):
        ret = func.return_type.declared_cpp() if func.return_type else 'void'
        c = self.cpp
        c.append(f'{ret} {native.name}::{func.name}({self.parameter_list(func)}){" const" if func.is_const else ""}')
        c.append('{')
        c.append(f'\t::Kestrane::Private::AssertFailed("{native.name}::{func.name}", __FILE__, __LINE__, "call {native.name}::Execute_{func.name} instead: events of interfaces go through the object");')
        c.append('}')
        c.append('')

    def write_event_wrapper(self, func, parsed):
        if func.is_static:
            self.ctx.fail(func.line, f"event {func.name} cannot be static")
        ret = func.return_type.declared_cpp() if func.return_type else 'void'
        c = self.cpp
        c.append(f'{ret} {parsed.name}::{func.name}({self.parameter_list(func)}){" const" if func.is_const else ""}')
        c.append('{')
        c.append(f'\t{parsed.name}* Object = const_cast<{parsed.name}*>(this);')
        c += ['\t' + l for l in self.call_lines(func, 'Object', parsed.name)]
        c.append('}')
        c.append('')


def _strip_reference(type_ref):
    from dataclasses import replace
    return replace(type_ref, ref=None, is_const=type_ref.is_const and type_ref.pointer, const_pointer=False)


def generate(header, module):
    """(X.generated.h text, X.gen.cpp text) for a parsed header of the given module."""
    return HeaderGenerator(header, module).generate()
