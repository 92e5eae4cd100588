#!/usr/bin/env python3
"""Writes the installer's list of files as a WiX fragment: every file below FOLDER, each its own
component in the folder of its kind below INSTALLDIR, as the component group Files. Each folder is
removed again on uninstall once empty (by its last file's component, or by a component of its own
for a folder that holds only folders), the folders inside it before it. Ids come from the paths, so the same files give the same fragment."""
import hashlib
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr


def ident(kind, path):
    return kind + hashlib.md5(path.encode()).hexdigest().upper()


def folder(root, relative, depth, out, components):
    pad = "  " * depth
    here = os.path.join(root, relative)
    names = sorted(os.listdir(here))
    files = [n for n in names if os.path.isfile(os.path.join(here, n))]
    folders = [n for n in names if os.path.isdir(os.path.join(here, n))]
    # The folders inside first: a folder is removed only once it is empty, in the order listed.
    for name in folders:
        path = os.path.join(relative, name)
        out.append(f'{pad}<Directory Id="{ident("d", path)}" Name={quoteattr(name)}>')
        folder(root, path, depth + 1, out, components)
        out.append(f"{pad}</Directory>")
    remove = f'{pad}  <RemoveFolder Id="{ident("r", relative or ".")}" On="uninstall" />'
    for i, name in enumerate(files):
        path = os.path.join(relative, name)
        component = ident("c", path)
        components.append(component)
        out.append(f'{pad}<Component Id="{component}" Guid="*" Win64="yes">')
        out.append(f'{pad}  <File Id="{ident("f", path)}" Name={quoteattr(name)} KeyPath="yes" '
                   f'Source={quoteattr(os.path.join(root, path))} />')
        if i == len(files) - 1:
            out.append(remove)
        out.append(f"{pad}</Component>")
    if not files:
        component = ident("c", relative + "/")
        components.append(component)
        # A component's GUID stays the same from version to version: one from the folder's path.
        guid = str(uuid.uuid5(uuid.NAMESPACE_URL, "kivo-install-folder:" + relative)).upper()
        out.append(f'{pad}<Component Id="{component}" Guid="{guid}" Win64="yes">')
        # Its key is a value of the user's, as for every per-user component that holds no file. A
        # folder to create (CreateFolder) would be one the installer keeps until after the files
        # are gone, and Wine would then leave the folders above it.
        out.append(f'{pad}  <RegistryValue Root="HKCU" Key="Software\\KIVO\\Folders" Name={quoteattr(relative)} '
                   f'Type="integer" Value="1" KeyPath="yes" />')
        out.append(remove)
        out.append(f"{pad}</Component>")


def main():
    root = sys.argv[1]  # as given: wixl takes sources relative to the folder it runs in
    out, components = [], []
    folder(root, "", 3, out, components)
    print('<?xml version="1.0" encoding="utf-8"?>')
    print('<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">')
    print("  <Fragment>")
    print('    <DirectoryRef Id="INSTALLDIR">')
    print("\n".join(out))
    print("    </DirectoryRef>")
    print('    <ComponentGroup Id="Files">')
    for component in components:
        print(f'      <ComponentRef Id="{component}" />')
    print("    </ComponentGroup>")
    print("  </Fragment>")
    print("</Wix>")


if __name__ == "__main__":
    main()
