--
-- PostgreSQL database dump
--

\restrict xQMFQ2WcwpbWD5MDZu33xirPcXJSrfiDPkcGuadtUCSQaBEpqm7YMnq27ceTNKG

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'SQL_ASCII';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_chartno character varying(20),
    pat_lastname character varying(80),
    pat_firstname character varying(80),
    pat_gender character varying(10),
    pat_birthdate date,
    pat_address text
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE; Schema: public; Owner: postgres
--

CREATE SEQUENCE public.e2_pat_pat_id_seq
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


ALTER TABLE public.e2_pat_pat_id_seq OWNER TO postgres;

--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE OWNED BY; Schema: public; Owner: postgres
--

ALTER SEQUENCE public.e2_pat_pat_id_seq OWNED BY public.e2_pat.pat_id;


--
-- Name: e2_pat pat_id; Type: DEFAULT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat ALTER COLUMN pat_id SET DEFAULT nextval('public.e2_pat_pat_id_seq'::regclass);


--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, pat_birthdate, pat_address) VALUES (1, 'W-1', 'Lefèvre', 'Hélène', 'F', '1970-01-01', 'Rue du Château – bât. B');
INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, pat_birthdate, pat_address) VALUES (2, 'W-2', 'Œuvray', 'François', 'M', '1980-02-02', 'Coût : 5 €');
INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, pat_birthdate, pat_address) VALUES (3, 'W-3', 'Naïm', 'Zoé', 'F', '1990-03-03', 'Place de l''Église');


--
-- Name: e2_pat_pat_id_seq; Type: SEQUENCE SET; Schema: public; Owner: postgres
--

SELECT pg_catalog.setval('public.e2_pat_pat_id_seq', 3, true);


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict xQMFQ2WcwpbWD5MDZu33xirPcXJSrfiDPkcGuadtUCSQaBEpqm7YMnq27ceTNKG

