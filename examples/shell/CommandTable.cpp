// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Commands.h"

namespace QuorlShell {

// Holds the shell's commands as one table and answers questions about it. Each row ties the word a
// user types to its argument usage, help texts, an example line, the numbers of arguments it takes
// and the handler that does the work. commandTable hands out the table, findCommand picks one row
// by its name, and usageOf joins a row's name and arguments into one usage text. The table is
// built once and not changed afterwards, so the references and pointers given out here stay good
// while the program runs. A new command needs a handler declared in Commands.h and a row here.
const std::vector<CommandSpec>& commandTable()
{
    // The fields are matched by position, so a row must keep the order name, argument usage,
    // summary, full help, example, fewest arguments, most arguments, handler. Thus tree has 0 and
    // 1, as its NODE may be left out, and add has 2 and 2. A largest count of -1 stands in the
    // rows whose usage contains "...", such as copy, which takes one node or more. Handlers lean
    // on the smallest count: collapseNodes reads the word before the last without looking at the
    // size, and its 3 covers one node, the word into and the new name.
    static const std::vector<CommandSpec> commands = {
        {"runtimes", "", "list the runtimes the plug-ins registered",
         "Lists every runtime the loaded plug-ins registered, in name order, with its number of port data types "
         "and its node library, and marks the one the document uses (--runtime chooses it).",
         "runtimes", 0, 0, listRuntimes},
        {"libraries", "", "show the node library of the document's runtime with each kind's ports",
         "Prints the node library tree of the document's runtime; each node kind is shown with its typed inputs "
         "and outputs, as add makes them. A kind is named LIBRARY/KIND in add.",
         "libraries", 0, 0, listLibraries},
        {"types", "", "list the port data types of the document's runtime",
         "Lists the port data types of the document's runtime in the order they were registered. Only ports of "
         "one data type can be connected.",
         "types", 0, 0, listDataTypes},
        {"tree", "[NODE]", "list the nodes below NODE (default: the root node) by path",
         "Prints NODE and every node below it, one a line, indented by depth: its path, its kind (and whether it "
         "is a compound node) and its typed ports.",
         "tree Root.Group", 0, 1, printTree},
        {"dump", "[NODE]", "print the library's dump of the compound of NODE (default: the root node)",
         "Prints the library's diagnostic dump of the compound of NODE: its compound ports, every node with its "
         "ports and the connections of each port, nested compounds in place.",
         "dump Root.Group", 0, 1, printDump},
        {"dot", "[FILE]", "write the network as Graphviz DOT to FILE, or to standard output",
         "Writes the whole network as a Graphviz DOT graph, to FILE or, without one or with -, to standard "
         "output. Render it with dot -Tpng FILE -o picture.png.",
         "dot network.dot", 0, 1, exportDot},
        {"add", "COMPOUND.NAME LIBRARY/KIND", "add a node of a library's kind, e.g. add Root.sum1 Math/add",
         "Adds a node named NAME to the compound of the node COMPOUND, with the typed inputs and outputs of the "
         "node kind KIND of the node library LIBRARY (see libraries). Names are unique within a compound.",
         "add Root.sum1 Math/add", 2, 2, addNode},
        {"rename", "NODE NAME", "rename a node",
         "Gives the node NODE the name NAME, which no other node of its compound may have. The root node keeps "
         "its name.",
         "rename Root.sum1 total", 2, 2, renameNode},
        {"remove", "NODE", "remove a node and its connections",
         "Takes the node NODE, with everything inside it, out of its compound, and removes the connections of "
         "its ports. Undo puts it back at its old place with its connections.",
         "remove Root.sum1", 1, 1, removeNode},
        {"make-compound", "NODE", "give a node a compound whose ports mirror the node's own",
         "Makes the plain node NODE a compound node: it gets a compound with an inner port for each of its ports, "
         "so that nodes added inside (add NODE.NAME KIND) can be connected to them.",
         "make-compound Root.scale", 1, 1, makeCompound},
        {"connect", "PORT PORT", "connect an output to an input, replacing what fed the input",
         "Connects two ports of one data type that face each other inside one compound, in either order: the "
         "sending end is found from the ports. The input's earlier sources are replaced; undo brings them back. A "
         "connection that would let data flow in a loop is refused, naming the loop's ports, unless the shell "
         "runs with --allow-cycles.",
         "connect Root.c.value Root.sum1.a", 2, 2, connectPorts},
        {"disconnect", "PORT PORT", "remove the connection between two ports",
         "Removes the connection between the two ports, given in either order.", "disconnect Root.c.value Root.sum1.a",
         2, 2, disconnectPorts},
        {"disconnect-all", "PORT", "remove every connection of a port",
         "Removes every connection of the port PORT, an input or an output.", "disconnect-all Root.sum1.sum", 1, 1,
         disconnectAll},
        {"collapse", "NODE... into NAME", "move sibling nodes into a new compound node NAME",
         "Moves the given nodes of one compound into a new compound node NAME in that compound. Connections "
         "between them stay; every connection that crosses the selection goes through a compound port of its "
         "own, named after the moved node's port (numbered when the name is taken). Undo moves the nodes back "
         "and makes their old connections again.",
         "collapse Root.c Root.sum1 into Group", 3, -1, collapseNodes},
        {"ungroup", "NODE", "move the nodes of a compound node into its parent, in its place",
         "Takes the compound node NODE apart: its nodes move into the compound around it, where NODE stood, and "
         "every connection through one of its compound ports becomes a direct one. A moved node whose name is "
         "taken there gets the first free number appended. A compound port connected on one side only has "
         "nothing to join, and its connections go. Undo puts the compound node back as it was.",
         "ungroup Root.Group", 1, 1, ungroupNode},
        {"copy", "NODE...", "copy sibling nodes, with everything inside them, for paste",
         "Keeps the given nodes of one compound, with everything inside them and the connections among them, "
         "for paste; the connections to other nodes are kept by path. The network does not change.",
         "copy Root.c Root.sum1", 1, -1, copyNodes},
        {"paste", "[COMPOUND]", "paste the copied nodes into COMPOUND (default: the root node)",
         "Makes the nodes copy kept in the compound of the node COMPOUND, or of the root node. A name that is "
         "taken there gets the first free number appended. The connections among the copied nodes are made "
         "again, and those from other nodes where those ports exist here and the rules allow it. Undoable.",
         "paste Root.Group", 0, 1, pasteNodes},
        {"duplicate", "NODE...", "copy sibling nodes next to themselves, keeping their inputs' connections",
         "Copies the given nodes of one compound into that compound: the copies take free names, keep the "
         "connections among them and from other nodes, and stand 20 units down and right of the originals "
         "(ui:position). Undoable.",
         "duplicate Root.sum1", 1, -1, duplicateNodes},
        {"ports", "COMPOUND CHANGE...",
         "change compound ports in one step; a CHANGE is add-input NAME TYPE, add-output NAME TYPE, "
         "rename OLD NEW or delete NAME",
         "Changes the compound ports of the compound node COMPOUND in one step: all renames, then all additions, "
         "then all deletions. Deleting a port removes its connections inside and outside; undo brings the port "
         "and its connections back. A change that cannot be made fails the whole line.",
         "ports Root.Group rename a bias add-input gain float delete b", 2, -1, changeCompoundPorts},
        {"set", "PATH KEY VALUE...", "set a metadata entry of a node or a port, e.g. set Root.a ui:position 10,20",
         "Stores VALUE under KEY in the metadata of the node PATH, or of the port PATH when no node has that "
         "path. VALUE is true or false, a whole number, a number with a point, numbers joined by commas (a "
         "list), or a text of the remaining words (in double quotes when it would read as another kind). The "
         "ui: keys are the layout that dot draws: ui:position x,y and ui:color r,g,b in 0..1. Undoable.",
         "set Root.sum1 ui:color 1,0.8,0.2", 3, -1, setMetadata},
        {"unset", "PATH KEY", "remove a metadata entry of a node or a port",
         "Removes KEY from the metadata of the node or port PATH. Undoable.", "unset Root.sum1 ui:color", 2, 2,
         unsetMetadata},
        {"meta", "PATH", "list the metadata of a node or a port",
         "Prints each metadata entry of the node or port PATH as KEY VALUE, one a line in key order, VALUE "
         "written as set takes it.",
         "meta Root.sum1", 1, 1, printMetadata},
        {"save", "FILE", "write the whole network to the network file FILE",
         "Writes the document's network, every node, port and connection, to FILE as JSON text that load reads "
         "back. FILE is replaced only when the whole network was written.",
         "save network.json", 1, 1, saveDocument},
        {"load", "FILE", "replace the network with the one saved in FILE",
         "Reads the network file FILE and makes its network the document's, all or nothing: a file that cannot "
         "be read, that the document's rules refuse, or in which data flows in a loop (unless the shell runs "
         "with --allow-cycles), leaves the document as it was. Undo gives back the network that was replaced, "
         "whole.",
         "load network.json", 1, 1, loadDocument},
        {"undo", "", "take back the newest edit",
         "Takes back the newest edit that has not been undone; the document then prints exactly as it did "
         "before the edit. Every edit can be undone.",
         "undo", 0, 0, undoEdit},
        {"redo", "", "perform the newest undone edit again",
         "Performs the newest undone edit again. A new edit forgets what could be redone.", "redo", 0, 0, redoEdit},
        {"history", "", "list the edits that undo and redo would reach",
         "Lists the edits undo would take back, newest first, and those redo would perform again, next first.",
         "history", 0, 0, printHistory},
        {"verbose", "on|off", "print a line for every editor callback, or stop",
         "With on, the shell's editor prints a line for every change the document's nodes announce: nodes, "
         "compound ports and connections added, removed or renamed.",
         "verbose on", 1, 1, setVerbose},
        {"echo", "TEXT...", "print TEXT", "Prints its words, separated by single blanks.", "echo -- a new section", 0,
         -1, echoText},
        {"help", "[COMMAND]", "list the commands, or describe one",
         "Without a word, lists every command with a line about it; with one, shows the command's usage, what it "
         "does, and an example.",
         "help connect", 0, 1, printHelp},
        {"quit", "", "leave the shell", "Stops reading commands; the shell ends as at the end of its input.", "quit", 0,
         0, quitShell},
    };
    // The caller gets a reference to the static table, built during the first call. Returning a
    // copy instead would break findCommand, whose result points at a row: the copy would be gone
    // by the time its caller looked at the row. Being const, the vector cannot grow and move its
    // rows either.
    return commands;
}

// Looks a command up by the full word, with upper and lower case kept apart: "undo" finds its row,
// while "Undo" and "un" find nothing. The result points into the static table, so the caller must
// not delete it and may keep it as long as it likes. An unknown name gives a null pointer, which
// the caller has to test before it reads a field.
const CommandSpec* findCommand(const std::string& name)
{
    // The rows are tried from the top, so if two rows ever bore the same name the lower one could
    // not be reached. The loop variable has to stay a reference, because its address is what gets
    // returned; a copy would end with the loop and leave the caller a dangling pointer. With a few
    // dozen rows a plain scan is enough, and the table can keep the order that suits a listing.
    for (const CommandSpec& command : commandTable()) {
        // As name is a std::string, this compares characters and not pointers, and the whole word
        // has to agree. So "disconnect" does not stop at the row of disconnect-all, nor "set" at
        // the row of unset, whatever order the rows stand in.
        if (name == command.name)
            return &command;
    }
    // An empty name ends here too, since no row has one. Null is the sole sign of an unknown
    // command; nothing is printed, so the message is left to the caller.
    return nullptr;
}

// Builds the usage text as a new string from the first two fields of the row. For tree it gives
// "tree [NODE]", and for undo, whose arguments are the empty text, just "undo". The counts in the
// row are not consulted, so a change to them needs a matching change to the arguments text by
// hand.
std::string usageOf(const CommandSpec& command)
{
    // Reading the first character of arguments tells whether there are any: the empty text starts
    // with its closing zero, so no blank is added and the usage does not end in one. A row without
    // arguments must therefore hold "" and not a null pointer, which would be dereferenced here.
    // The name is turned into a std::string first because two plain character pointers cannot be
    // joined with +.
    return std::string(command.name) + (*command.arguments ? " " : "") + command.arguments;
}

} // namespace QuorlShell
