"""The board as a screen reader finds it over AT-SPI: a table of 12 rows and 18 columns whose every
cell sits at its row and column and is named with the same two numbers, counted from 1 where
AT-SPI counts from 0, and described by the board's gestures. Prints what is wrong; ends with 1 then."""
import re
import sys
import time

import pyatspi

ROWS, COLUMNS = 12, 18


def find(node, role):
    if node.getRole() == role:
        return node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return None
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        found = find(child, role) if child is not None else None
        if found is not None:
            return found
    return None


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(300):  # a sanitizer's build starts slowly
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def main():
    wrong = []
    app = application("KIVO")
    if app is None:
        print("no application named KIVO on the accessibility bus")
        return 1
    board = None
    for _ in range(100):
        board = find(app, pyatspi.ROLE_TABLE)
        if board is not None:
            break
        time.sleep(0.1)
    if board is None:
        print("no table in KIVO")
        return 1
    table = board.queryTable()
    if (table.nRows, table.nColumns, board.childCount) != (ROWS, COLUMNS, ROWS * COLUMNS):
        wrong.append(f"{table.nRows} rows, {table.nColumns} columns, {board.childCount} cells")
    name = re.compile(r"Row (\d+), column (\d+): (.+)")
    descriptions = set()
    for row in range(ROWS):
        for column in range(COLUMNS):
            cell = table.getAccessibleAt(row, column)
            if cell is None:
                wrong.append(f"no cell at row {row}, column {column}")
                continue
            index = cell.getIndexInParent()
            at = (table.getRowAtIndex(index), table.getColumnAtIndex(index))
            told = name.fullmatch(cell.name)
            said = (int(told.group(1)) - 1, int(told.group(2)) - 1) if told else None
            if at != (row, column) or said != (row, column) or cell.getRole() != pyatspi.ROLE_TABLE_CELL:
                wrong.append(f"the table's row {row}, column {column} holds {cell.name!r} ({cell.getRoleName()}), "
                             f"whose own row and column are {at}")
            wall = row in (0, ROWS - 1) or column in (0, COLUMNS - 1)
            if told and told.group(3) != ("wall" if wall else "empty cell"):
                wrong.append(f"{cell.name!r}: the start-up level has {'wall' if wall else 'empty cell'} there")
            descriptions.add(cell.description)
    if len(descriptions) != 1 or "Shift+drag" not in next(iter(descriptions)):
        wrong.append(f"the cells' descriptions are not the gestures, the same on every cell: {descriptions!r}")
    for line in wrong:
        print(line)
    print(f"table {table.nRows} x {table.nColumns}: {'wrong' if wrong else 'as it should be'}")
    return 1 if wrong else 0


sys.exit(main())
