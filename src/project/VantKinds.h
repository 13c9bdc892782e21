#pragma once
// Where every component kind joins the factory. The component folders never include the
// project model, so the kinds are registered here, from above, in one explicit function
// (static self-registration would not be linked in from the static library).
//
// Adding a kind is one line in RegisterVantKinds (VantKinds.cpp), beside the include of
// the kind's header:
//
//     AFactory.RegisterClass<TVantButton>(QStringLiteral("Button"));
//
// The id and the class must be a row of the kind table (VantKindTable.inc);
// RegisterClass raises otherwise. Until its line is added, a kind of the table raises
// "<id> not found." like an unknown id, and the page that holds it loads the rest.

class TVantFactory;

// Registers the class of every kind that exists with the factory. GetVantFactory calls
// it for the process's factory; tests call it for factories of their own.
void RegisterVantKinds(TVantFactory& AFactory);
